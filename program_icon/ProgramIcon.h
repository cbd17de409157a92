#pragma once
// ProgramIcon: the program's icon, which every window and the start-up show. Callers share
// one icon, made on first use once the application object exists, and gone with that object.

#include <QIcon>

namespace Module1 {

// The program's icon, in 16, 32 and 48 pixels.
QIcon ProgramIcon();

} // namespace Module1
