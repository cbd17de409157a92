#pragma once
// Label: a caption that shows its text as plain text (no markup, no mnemonic),
// with CR LF line breaks as single breaks. Caption() gives back exactly what was
// set, so callers compare captions byte for byte.

#include <QLabel>
#include <QString>

namespace platform {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

private:
    QString m_caption;
};

// Text as a Qt widget shows it: CR LF (or a lone CR) becomes one line break.
QString DisplayText(const QString& text);

} // namespace platform
