#pragma once
// Placement: at its first show a window keeps its laid-out place where its frame (on X the
// window manager's, asked for before mapping) fits wholly in the work area of the screen it
// opens on, else moves just enough. Its size stays to the pixel, under a window manager too.

#include <QRect>

class QWidget;

namespace platform {

// The rectangle `frame` moved the least so that it lies inside `available`; along a
// side where it is larger than `available` it starts at that side's first pixel.
QRect FitInside(const QRect& frame, const QRect& available);

// Fits `window` once, as it is first shown (before it is mapped; on X this waits up to a
// second for the window manager's answer); later moves by the program or the user are left alone.
void KeepOnScreen(QWidget* window);

} // namespace platform
