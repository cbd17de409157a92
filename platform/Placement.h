#pragma once
// Placement: windows open at the places they were laid out with, in logical pixels.
// KeepOnScreen makes a top-level window keep that place at its first show when its
// frame fits wholly in the available area of the screen it opens on, move just
// enough when it does not, and go to the area's left or top edge along a side it is
// larger than. It never changes a window's size.

#include <QRect>

class QWidget;

namespace platform {

// The rectangle `frame` moved the least so that it lies inside `available`; along a
// side where it is larger than `available` it starts at that side's first pixel.
QRect FitInside(const QRect& frame, const QRect& available);

// Fits `window` once, as it is first shown (before it is mapped); later moves by the
// program or the user are left alone.
void KeepOnScreen(QWidget* window);

} // namespace platform
