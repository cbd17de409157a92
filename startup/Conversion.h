#pragma once
// CInt: a text to a 16-bit signed integer, the grammar of lang.dat's one line. Blanks (spaces and tabs) around an optional
// sign, decimal digits and an optional fraction, which rounds half to even; anything else
// (an empty text included) raises TypeMismatch, a result outside -32768..32767 Overflow.

#include <QString>
#include <QtGlobal>

namespace Module1 {

qint16 CInt(const QString& text);

// CIntReader: the same for a text fed one character at a time and never held (CInt feeds
// it the whole text). Add() answers false once the outcome is certain, and the rest may go
// unread; Value() is then CInt of what was added, so a whole part already too large gives
// Overflow where the whole text might have given TypeMismatch.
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

} // namespace Module1
