#pragma once
// SystemReason: why an operation of the system failed, in the user's language. The
// platform raises its errors with the errno the system returned; the common ones get
// the program's own words here (each language's in its texts), one table for every
// message that gives a reason.

#include <QString>
#include <QtGlobal>

namespace platform {
class RuntimeError;
} // namespace platform

// Where the failure was met: the printer's own reasons are words of the Print command only.
enum class ReasonOf { File, Printing };

// The words for the error's errno in `langue` (as TextesDe takes it); for one without
// words of its own, or none, the error's detail (the system's text).
QString SystemReason(const platform::RuntimeError& error, qint16 langue, ReasonOf where = ReasonOf::File);
