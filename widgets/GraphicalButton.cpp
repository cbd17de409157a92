#include "widgets/GraphicalButton.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace widgets {

void GraphicalButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    QRect edges = rect();
    painter.fillRect(edges, colours.button());

    // The button that has the focus, or that Enter would press, stands out by a frame of the
    // darkest shade.
    if (hasFocus() || isDefault()) {
        painter.setPen(colours.color(QPalette::Shadow));
        painter.drawRect(edges.adjusted(0, 0, -1, -1));
        edges.adjust(1, 1, -1, -1);
    }
    if (isDown()) {
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawRect(edges.adjusted(0, 0, -1, -1));
    } else {
        qDrawWinButton(&painter, edges, colours, false, &colours.button());
    }

    // Pressed, the caption sinks with the face.
    const QRect caption = isDown() ? rect().translated(1, 1) : rect();
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this))
        flags |= Qt::TextHideMnemonic;
    style()->drawItemText(&painter, caption, flags, colours, isEnabled(), text(), QPalette::ButtonText);

    if (hasFocus()) {
        const QRect words = style()->itemTextRect(fontMetrics(), caption, flags, isEnabled(), text());
        painter.setPen(QPen(colours.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(words.adjusted(-3, -1, 2, 0).intersected(edges.adjusted(2, 2, -3, -3)));
    }
}

} // namespace widgets
