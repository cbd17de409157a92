#pragma once
// The About box of a language (Form2 in French, Form3 in English): the program's
// name, the signature (a hidden gesture on it opens the greeting), an invitation
// to write, the mail link and OK. The languages differ only in captions and place.

#include "about/FixedDialog.h"

#include <QColor>

class QLabel;

namespace Module1 {
struct AboutTexts;
}

class AboutBox : public FixedDialog {
    Q_OBJECT
public:
    // The box's background, and the language chooser's buttons.
    static constexpr QRgb LightBlue = qRgb(192, 192, 255);

    // Shown with exec() over `owner`, the window it is opened from; deleted when closed.
    explicit AboutBox(const Module1::AboutTexts& captions, QWidget* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void Command1_Click();
    void Label3_Click();
    void Label1_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift);

private:
    QLabel* Label1 = nullptr;
};
