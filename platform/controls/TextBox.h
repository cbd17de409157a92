#pragma once
// TextBox: a multi-line text box whose Text() gives back exactly what was set.
// Locked, the user can select and copy but not change the text. Setting the text
// shows it from its first line.

#include <QPlainTextEdit>
#include <QString>

namespace platform {

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const { return m_text; }
    void setText(const QString& text);

    void setLocked(bool locked);

private:
    QString m_text;
};

} // namespace platform
