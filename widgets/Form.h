#pragma once
// SetUpForm: what every window does first, so that each reads as its layout table: its name,
// deleted when it closes (a form unloaded keeps nothing), the frame's flags, its icon and the
// default window font, which its controls inherit.

#include <QIcon>
#include <QWidget>

namespace widgets {

// A null name leaves the objectName to the subclass; a null icon sets none.
void SetUpForm(QWidget* form, const char* name, Qt::WindowFlags flags, const QIcon& icon = QIcon());

} // namespace widgets
