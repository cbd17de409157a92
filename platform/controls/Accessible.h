#pragma once
// Accessible: what a screen reader is told of a window beyond what Qt gives it. A window
// may take a role of the program's choosing (a plain widget window shown as a Dialog, say),
// and then leaves out of its children the controls marked decorative, which say nothing.
// Both are set before the window is first shown or asked about.

#include <QAccessible>

class QWidget;

namespace platform {

void SetAccessibleRole(QWidget* window, QAccessible::Role role);
void SetDecorative(QWidget* control);

// Forgets what a screen reader was told of `object` so far (Qt may have built it at a
// change of its texts), so that the next question finds its new role.
void RenewAccessibleInterface(QObject* object);

} // namespace platform
