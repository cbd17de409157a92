#pragma once
// Twips: layout measures of the windows, 1440 to the inch. At 96 dpi a logical
// pixel is 15 twips; Qt scales logical pixels on high-dpi screens, so every
// measure is converted once, here, and nowhere else.

#include <QRect>
#include <QSize>

class QWidget;

namespace widgets {

constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }

// Places a child control (left and top within its container, then width and height), or a
// window's client area on the screen.
void Place(QWidget* control, int left, int top, int width, int height);

} // namespace widgets
