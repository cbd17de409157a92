#pragma once
// MousePointer: the screen-wide mouse pointer, which takes precedence over the
// pointer of every control while it is set. Setting Default gives each control
// its own pointer back, however many times a shape was set before; setting a
// shape replaces the current one rather than piling up on it.

namespace platform::Screen {

enum MousePointerConstants : int {
    Default = 0,
    Arrow = 1,
    Hourglass = 11,
};

void SetMousePointer(MousePointerConstants pointer);
MousePointerConstants MousePointer();

} // namespace platform::Screen
