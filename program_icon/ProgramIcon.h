#pragma once

#include <QIcon>

namespace Module1 {

// The program's icon, in 16, 32 and 48 pixels.
QIcon ProgramIcon();

} // namespace Module1
