#include "widgets/SystemColors.h"

#include <QPalette>
#include <QWidget>

namespace widgets {

void SetBackColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, color);
    control->setPalette(p);
    SetForeColor(control, Qt::black);
    control->setAutoFillBackground(true);
}

void SetSystemBackColor(QWidget* control, int systemColor)
{
    // Both are white in the standard scheme; any other number reads as black.
    SetBackColor(control, QColor(systemColor == TitleBarText || systemColor == HighlightText ? Qt::white : Qt::black));
}

void SetForeColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    // Disabled text keeps the style's grey.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, color);
    control->setPalette(p);
}

} // namespace widgets
