#pragma once
// SetUpForm: what every window does first, so that each reads as its layout table: its
// name as objectName (none given: set by the subclass), deleted when it closes (a form
// unloaded keeps nothing), the frame's flags, its icon (a null one: none yet) and the
// default window font, which its controls inherit.

#include <QIcon>
#include <QWidget>

namespace platform {

void SetUpForm(QWidget* form, const char* name, Qt::WindowFlags flags, const QIcon& icon = QIcon());

} // namespace platform
