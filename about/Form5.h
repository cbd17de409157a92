#pragma once
// The hidden greeting, opened by a gesture on an About box's signature. It has
// no handler of its own: only its close box or the system's close command close it.

#include "about/FixedDialog.h"

class QLabel;

class Form5 : public FixedDialog {
    Q_OBJECT
public:
    // Shown with exec(); deleted when closed.
    Form5();

private:
    QLabel* Label1 = nullptr;
};
