/*
 * Turns a small character picture into a mouse pointer, once, and hands out copies of that one
 * cursor.
 */
#include "about/HandPointer.h"

#include <QImage>
#include <QPixmap>

namespace {

// 'X' outline, '.' fill, blank transparent; the rest of the 32 x 32 square is transparent.
constexpr const char* Picture[] = {
    "     XX",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..XXX",
    "    X..X..XXX",
    "    X..X..X..XX",
    "    X..X..X..X.X",
    "XXX X..X..X..X..X",
    "X..XX...........X",
    "X...X...........X",
    " X..............X",
    "  X.............X",
    "  X............X",
    "   X...........X",
    "   X..........X",
    "    X.........X",
    "    X.........X",
    "    XXXXXXXXXXX",
};

// Column 5 of row 0 is the first X of the top row, so the hot spot lies on the outline itself.
constexpr int HotX = 5;
constexpr int HotY = 0;

} // namespace

QCursor HandPointer()
{
    // Drawn once: every About box shows the same picture.
    static const QCursor pointer = [] {
        QImage image(32, 32, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels: without the fill, blanks and the area beyond
        // the picture would show garbage.
        image.fill(Qt::transparent);
        int y = 0;
        for (const char* row : Picture) {
            for (int x = 0; row[x] != '\0'; ++x) {
                if (row[x] == 'X')
                    image.setPixel(x, y, qRgb(0, 0, 0));
                else if (row[x] == '.')
                    image.setPixel(x, y, qRgb(255, 255, 255));
            }
            ++y;
        }
        return QCursor(QPixmap::fromImage(image), HotX, HotY);
    }();
    return pointer;
}
