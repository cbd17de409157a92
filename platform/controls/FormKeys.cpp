/*
 * Both functions judge a key event by its code, and the caller acts on the result.
 */
#include "platform/controls/FormKeys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace platform {

bool HandleFormKey(QWidget* window, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is taken even when nothing is clicked, as with the focus elsewhere or on a
        // disabled button.
        if (auto* button = qobject_cast<QPushButton*>(window->focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return true;
    default:
        return false;
    }
}

bool IsActivationKey(const QKeyEvent* event)
{
    // Keypad Enter carries KeypadModifier, so that bit is masked off first; Shift+Return still
    // fails.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace platform
