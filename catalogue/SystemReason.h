#pragma once
// SystemReason: why an operation of the system failed, in the user's language, as the
// system itself would word it for that user. The common failures of files and disks
// get their own words in French or English; any other keeps the system's own text.

#include <QString>

namespace platform {
class RuntimeError;
} // namespace platform

// The words for the error's errno; for one without words of its own, or none, the
// error's detail (the system's text).
QString SystemReason(const platform::RuntimeError& error, bool french);
