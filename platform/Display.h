#pragma once
// Display: tells, before any window system is touched, whether the program can
// reach a display. Qt aborts with a toolkit message when it cannot; callers ask
// here first and print one clear line instead.

#include <QString>

namespace platform {

// Empty when a display can be reached (or a platform that needs none is chosen),
// otherwise a one-line explanation for the user.
QString DisplayProblem();

} // namespace platform
