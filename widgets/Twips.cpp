#include "widgets/Twips.h"

#include <QWidget>

namespace widgets {

void Place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top),
                         TwipsToPixels(width), TwipsToPixels(height));
}

QRect GeometryInTwips(const QWidget* control)
{
    const QRect g = control->geometry();
    return QRect(PixelsToTwips(g.x()), PixelsToTwips(g.y()),
                 PixelsToTwips(g.width()), PixelsToTwips(g.height()));
}

} // namespace widgets
