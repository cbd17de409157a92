#pragma once
// GeometryInTwips: a widget's rectangle within its parent in twips, the unit the layout
// tables give, for a test to compare with them. It converts on its own (a logical pixel is
// 15 twips) so that a fault in the program's conversion cannot hide itself.

#include <QRect>
#include <QWidget>

namespace platform::testing {

inline QRect GeometryInTwips(const QWidget* control)
{
    constexpr int TwipsPerPixel = 15;
    const QRect g = control->geometry();
    return QRect(g.x() * TwipsPerPixel, g.y() * TwipsPerPixel, g.width() * TwipsPerPixel,
                 g.height() * TwipsPerPixel);
}

} // namespace platform::testing
