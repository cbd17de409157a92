#pragma once
// ButtonFace: what the pixel tests of a graphical-style button read of its face: the pixels
// inside its edges (two raised, one pressed, one more with the focus frame) and outside its
// caption that are not the face colour, with the first one met for the failure to name.

#include <QAbstractButton>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>

namespace platform::testing {

struct OffFace {
    int count = 0;
    QColor first;
};

inline OffFace PixelsOffTheFace(const QImage& image, const QAbstractButton& button, const QString& caption,
                                const QColor& face, bool pressed, bool focused)
{
    const int edge = (pressed ? 1 : 2) + (focused ? 1 : 0);
    const QRect inside = image.rect().adjusted(edge, edge, -edge, -edge);
    const QFontMetrics metrics(button.font());
    // The caption and the focus rectangle around it.
    QRect words(0, 0, metrics.horizontalAdvance(caption) + 10, metrics.height() + 6);
    words.moveCenter(image.rect().center());
    words.adjust(0, 0, 1, 1); // a pressed caption moves a pixel
    OffFace off;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!words.contains(x, y) && image.pixelColor(x, y) != face && off.count++ == 0)
                off.first = image.pixelColor(x, y);
    return off;
}

} // namespace platform::testing
