#pragma once
// NameOwnerToWindowManager: under X11, a window with a parent names that parent's window in
// WM_TRANSIENT_FOR, whatever its type. Qt 6.4 writes the property only for dialogs, tools and
// popups (measured: an ordinary window with a parent maps without it, and Qt deletes it at
// every show); under Wayland Qt names the parent to the compositor itself, so this does nothing.

class QWidget;

namespace platform {

// Call right after the window is shown: it acts on the window as Qt mapped it.
void NameOwnerToWindowManager(QWidget* window);

} // namespace platform
