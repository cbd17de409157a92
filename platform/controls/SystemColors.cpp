/*
 * Maps system color numbers to fixed colors and recolors widgets through their palettes. The
 * setters change a copy of the control's palette and put it back. Setting a background also turns
 * the enabled text black, so a different text color has to be set after it.
 */
#include "platform/controls/SystemColors.h"

#include <QPalette>
#include <QWidget>

namespace platform {

QColor SystemColorValue(int systemColor)
{
    switch (systemColor) {
    case TitleBarText:
    case HighlightText:
        return QColor(Qt::white);
    default:
        return QColor(Qt::black);
    }
}

void SetBackColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, color);
        p.setColor(group, QPalette::Base, color);
        p.setColor(group, QPalette::Button, color);
        // Disabled text keeps the color it had, so it can still differ from enabled text.
        if (group != QPalette::Disabled) {
            p.setColor(group, QPalette::WindowText, Qt::black);
            p.setColor(group, QPalette::Text, Qt::black);
            p.setColor(group, QPalette::ButtonText, Qt::black);
        }
    }
    control->setPalette(p);
    // Without this a plain child widget lets its parent show through instead of the color.
    control->setAutoFillBackground(true);
}

void SetSystemBackColor(QWidget* control, int systemColor)
{
    SetBackColor(control, SystemColorValue(systemColor));
}

void SetForeColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, color);
        p.setColor(group, QPalette::Text, color);
        p.setColor(group, QPalette::ButtonText, color);
    }
    control->setPalette(p);
}

} // namespace platform
