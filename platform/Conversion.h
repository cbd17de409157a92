#pragma once
// CInt: the platform's conversion of a text to a 16-bit signed integer. Blanks
// (spaces and tabs) around the number are ignored; the number is an optional sign,
// decimal digits and an optional fraction, which rounds to a whole number with
// halves going to the even one. Anything else, an empty or blank text included,
// raises TypeMismatch; a result outside -32768..32767 raises Overflow.

#include <QString>
#include <QtGlobal>

namespace platform {

qint16 CInt(const QString& text);

} // namespace platform
