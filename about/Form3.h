#pragma once
// The English About box.

#include "about/AboutBox.h"

class Form3 : public AboutBox {
    Q_OBJECT
public:
    // Shown with exec(); deleted when closed.
    Form3();
};
