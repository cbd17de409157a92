#pragma once
// A box with a fixed dialog border and a close box, not shown in the task bar,
// transient for the window it is opened from (kept over it, never placed by it),
// destroyed once closed. Only the close box, the system's close command or the
// box's own buttons close it: Escape does nothing, and Enter or Space presses
// only the button that has the focus.

#include "widgets/FormKeys.h"

class FixedDialog : public widgets::FormDialog {
    Q_OBJECT
protected:
    explicit FixedDialog(QWidget* owner);

    // Client area of `width` x `height` twips, its top left corner at `left`, `top` on the screen.
    void PlaceClientArea(int left, int top, int width, int height);
};
