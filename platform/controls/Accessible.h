#pragma once
// Accessible: what a screen reader is told of a window beyond what Qt gives it: a role of
// the program's choosing, and nothing of the controls marked decorative.

#include <QAccessible>

class QWidget;

namespace platform {

// A plain widget window shown as a Dialog, say; its children then leave out the decorative
// ones. Both are set before the window is first shown or asked about.
void SetAccessibleRole(QWidget* window, QAccessible::Role role);
void SetDecorative(QWidget* control);

// Forgets what a screen reader was told of `object` so far (Qt may have built it at a
// change of its texts), so that the next question finds its new role.
void RenewAccessibleInterface(QObject* object);

} // namespace platform
