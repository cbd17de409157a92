#pragma once
// FormKeys: the keys of a window that has neither a default nor a cancel button, shown
// as a Qt dialog. Escape does nothing (a QDialog would close), and Enter presses only
// the button that has the focus. Returns true when it took the key.

class QKeyEvent;
class QWidget;

namespace platform {

bool HandleFormKey(QWidget* window, QKeyEvent* event);

} // namespace platform
