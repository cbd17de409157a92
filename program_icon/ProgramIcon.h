#pragma once

#include <QIcon>

namespace Module1 {

// The program's icon, in 16, 32 and 48 pixels.
QIcon ProgramIcon();

// Starts decoding the icon's pictures on a thread of its own, so that the first window
// does not wait for the image readers to load; ProgramIcon() takes them when they are
// done. Call once the application object exists; without it ProgramIcon() decodes them
// itself.
void PrepareProgramIcon();

} // namespace Module1
