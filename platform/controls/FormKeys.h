#pragma once
// FormKeys: the keys of a window that has neither a default nor a cancel button, shown as a
// Qt dialog, and the keys that press a control other than a button.

class QKeyEvent;
class QWidget;

namespace platform {

// Escape does nothing (a QDialog would close), and Enter presses only the button that has
// the focus. Returns true when it took the key.
bool HandleFormKey(QWidget* window, QKeyEvent* event);

// Return, Enter or Space with no modifier (the keypad's aside): what presses a link or a node.
bool IsActivationKey(const QKeyEvent* event);

} // namespace platform
