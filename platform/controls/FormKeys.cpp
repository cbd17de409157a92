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
        if (auto* button = qobject_cast<QPushButton*>(window->focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace platform
