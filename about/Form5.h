#pragma once
// The hidden greeting, opened by a gesture on an About box's signature. It has
// no handler of its own: only its close box or the system's close command close it.

#include "about/FixedDialog.h"

class Form5 : public FixedDialog {
    Q_OBJECT
public:
    // Shown with exec() over `owner`, the About box it is opened from; deleted when closed.
    explicit Form5(QWidget* owner = nullptr);
};
