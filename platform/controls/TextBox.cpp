/*
 * Keeps the text twice: the exact string in m_text and its DisplayText() form in the widget,
 * wrapped to the width.
 */
#include "platform/controls/TextBox.h"

#include "platform/controls/Label.h"

#include <QScrollBar>

namespace platform {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TextBox::setText(const QString& text)
{
    m_text = text;
    setPlainText(DisplayText(text));
    verticalScrollBar()->setValue(0);
}

void TextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    // setReadOnly() sets the interaction flags itself, so selection by keyboard has to be added
    // after it.
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
}

} // namespace platform
