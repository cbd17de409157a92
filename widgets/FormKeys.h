#pragma once
// FormKeys: the keys of a window shown as a Qt dialog that has neither a default nor a cancel
// button, and the keys that press a control other than a button.

#include <QDialog>

class QKeyEvent;

namespace widgets {

// Escape does nothing (a QDialog would close), and Enter presses only the button that has
// the focus.
class FormDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Return, Enter or Space with no modifier (the keypad's aside): what presses a link or a node.
bool IsActivationKey(const QKeyEvent* event);

} // namespace widgets
