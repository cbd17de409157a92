#pragma once
// Label: a caption shown as plain text (no markup, no mnemonic), CR LF as one break;
// Caption() gives back exactly what was set. It may be a link that emits Click.

#include <QLabel>
#include <QString>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace platform {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    bool isLink() const { return m_link; }
    // Reached by Tab (a click leaves the focus where it was), a dotted frame while it has the
    // focus, a Link to a screen reader. Set before it is first shown.
    void setLink(bool link);

Q_SIGNALS:
    // A link's left click, Return, Enter or Space, or a screen reader's press.
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    bool m_link = false;
    bool m_pressed = false;
};

// A label of `parent` named `name` (its objectName) showing `caption`; with an alignment,
// its text stands at the top of the label, so aligned.
Label* NewLabel(QWidget* parent, const char* name, const QString& caption, Qt::Alignment alignment = {});

// Text as a Qt widget shows it: CR LF (or a lone CR) becomes one line break.
QString DisplayText(const QString& text);

} // namespace platform
