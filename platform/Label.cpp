/*
 * Keeps a caption as given while showing it with line breaks Qt understands.
 */
#include "platform/Label.h"

namespace platform {

QString DisplayText(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString shown = text;
    // Pairs go first; otherwise "a\r\nb" would show two breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& caption)
{
    m_caption = caption;
    setText(DisplayText(caption));
}

} // namespace platform
