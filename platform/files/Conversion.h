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

// CIntReader: the same rules for a text that arrives one character at a time and need
// not be held; CInt is this reader fed the whole text. Add() answers false once the
// outcome is certain (a character that can no longer be part of a number, or more whole
// digits than fit), and the rest of the text may then go unread. Value() gives what CInt
// gives the text added so far; a reader that stopped at a whole part already too large
// thus raises Overflow, where the whole text might have raised TypeMismatch.
class CIntReader {
public:
    bool Add(QChar c);
    qint16 Value() const;

private:
    enum class Stage { Leading, Sign, Whole, Fraction, Trailing, Invalid };

    Stage m_stage = Stage::Leading;
    bool m_negative = false;
    bool m_tooLarge = false;
    qint64 m_whole = 0;
    qint64 m_digits = 0;
    int m_firstFractionDigit = -1;
    bool m_restNonZero = false;
};

} // namespace platform
