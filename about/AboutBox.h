#pragma once
// The layout and handlers shared by the two About boxes, Form2 and Form3: the
// program's name, the signature (a hidden gesture on it opens the greeting), an
// invitation to write, the mail link and OK. The boxes differ only in captions.

#include "about/FixedDialog.h"

#include <QString>

class QPushButton;

namespace platform {
class Label;
}

class AboutBox : public FixedDialog {
    Q_OBJECT
protected:
    struct Captions {
        QString Form;
        int FormLeft; // twips, on the screen
        QString Label1;
        QString Label2;
        QString Link; // what a screen reader says the address does
    };

    explicit AboutBox(const Captions& captions);

    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void Command1_Click();
    void Label3_Click();
    void Label1_MouseDown(short Button, short Shift, float X, float Y);

private:
    platform::Label* Label4 = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
};
