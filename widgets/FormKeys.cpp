/*
 * Keeps Enter and Escape from QDialog's own handling, and tests key events for plain activation
 * presses.
 */
#include "widgets/FormKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace widgets {

void FormDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        // Accepted even when no button was clicked, so Enter goes no further.
        event->accept();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool IsActivationKey(const QKeyEvent* event)
{
    // Keypad Enter carries KeypadModifier; masking that bit lets it pass, while Ctrl+Enter still
    // fails.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace widgets
