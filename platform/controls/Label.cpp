/*
 * Keeps a caption twice: as given, for reading back, and with its line breaks converted, for
 * QLabel to show. Selection works on the shown text. The context menu is built afresh at each
 * request from the stored menu captions, so these must be set first or its entries are blank.
 */
#include "platform/controls/Label.h"

#include "platform/controls/Named.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

namespace platform {

QString DisplayText(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString shown = text;
    // Pairs go first: "a\r\nb" becomes "a\nb", while replacing single CRs first would leave two
    // breaks.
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

void Label::setSelectable(bool selectable)
{
    m_selectable = selectable;
    // QLabel sets a focus policy of its own in this call, so the one below has to follow it.
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    // Selecting a piece to copy must not take the keyboard away from where the user works.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(selectable ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void Label::setMenuCaptions(const QString& copy, const QString& selectAll)
{
    m_copy = copy;
    m_selectAll = selectAll;
}

void Label::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_selectable || text().isEmpty()) {
        event->ignore();
        return;
    }
    // popup() returns at once, so the menu lives on the heap and is deleted when it closes.
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("Menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A menu is a window of its own: it takes the window's font only when told.
    menu->setFont(window()->font());
    QAction* copy = menu->addAction(m_copy);
    copy->setObjectName(QStringLiteral("Copy"));
    copy->setEnabled(hasSelectedText());
    connect(copy, &QAction::triggered, this, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(selectedText());
    });
    QAction* all = menu->addAction(m_selectAll);
    all->setObjectName(QStringLiteral("SelectAll"));
    // Counts the shown text, not the caption: "a\r\nb" has 4 characters but shows as 3.
    connect(all, &QAction::triggered, this, [this] { setSelection(0, int(text().size())); });
    menu->popup(event->globalPos());
    event->accept();
}

Label* NewLabel(QWidget* parent, const char* name, const QString& caption, Qt::Alignment alignment)
{
    auto* label = Named(new Label(parent), name);
    label->setCaption(caption);
    // With no alignment given, the constructor's left and top stay.
    if (alignment)
        label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

} // namespace platform
