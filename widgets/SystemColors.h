#pragma once
// SystemColors: the system colours of the standard desktop scheme by the platform's numbers,
// and the one way windows colour a control. A background fixed to a light colour fixes the
// text to black, so that a dark desktop theme never puts light text on it.

#include <QColor>

class QWidget;

namespace widgets {

enum SystemColor : int {
    TitleBarText = 9,      // text of an active title bar
    HighlightText = 14,    // text of selected items
};

// Background of a control (and of its text area for text boxes), text in black.
void SetBackColor(QWidget* control, const QColor& color);
void SetSystemBackColor(QWidget* control, int systemColor);
void SetForeColor(QWidget* control, const QColor& color);

} // namespace widgets
