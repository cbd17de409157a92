#include "widgets/SystemColors.h"

#include <QPalette>
#include <QWidget>

namespace widgets {

namespace {

// Disabled text keeps the style's grey.
void SetTextColor(QPalette& palette, const QColor& color)
{
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, color);
}

} // namespace

void SetBackColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, color);
    SetTextColor(p, Qt::black);
    control->setPalette(p);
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
    SetTextColor(p, color);
    control->setPalette(p);
}

} // namespace widgets
