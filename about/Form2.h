#pragma once
// The French About box.

#include "about/AboutBox.h"

class Form2 : public AboutBox {
    Q_OBJECT
public:
    // Shown with exec(); deleted when closed.
    Form2();
};
