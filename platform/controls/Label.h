#pragma once
// Label: a caption shown as plain text (no markup, no mnemonic), CR LF as one break;
// Caption() gives back exactly what was set. It may be selectable.

#include <QLabel>
#include <QString>

class QContextMenuEvent;

namespace platform {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // The mouse selects its text and a right click offers Copy and Select All; never the focus.
    void setSelectable(bool selectable);
    // The captions of the right-click menu of a selectable label, "&" marking the access key;
    // the caller's words, in its language.
    void setMenuCaptions(const QString& copy, const QString& selectAll);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_caption;
    bool m_selectable = false;
    QString m_copy;
    QString m_selectAll;
};

// A label of `parent` named `name` (its objectName) showing `caption`; with an alignment,
// its text stands at the top of the label, so aligned.
Label* NewLabel(QWidget* parent, const char* name, const QString& caption, Qt::Alignment alignment = {});

// Text as a Qt widget shows it: CR LF (or a lone CR) becomes one line break.
QString DisplayText(const QString& text);

} // namespace platform
