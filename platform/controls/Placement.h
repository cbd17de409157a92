#pragma once
// Placement: at its first show a window keeps its laid-out place where its frame fits
// wholly in the available area of the screen it opens on, else moves just enough (to
// the area's edge along a side it is larger than). It never changes a window's size.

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
