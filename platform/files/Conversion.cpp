/*
 * Converts decimal text to a 16-bit integer, either from a whole string or one character at a
 * time. Both ways accept blanks around an optional sign, digits and an optional fraction, round an
 * exact half to the even neighbor, and raise TypeMismatch for malformed text and Overflow for a
 * value out of range. Neither keeps the fraction, only its first digit and whether anything
 * nonzero follows.
 */
#include "platform/files/Conversion.h"

#include "platform/RuntimeError.h"

namespace platform {

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// ASCII digits only: QChar::isDigit() also accepts those of other scripts, for which subtracting
// '0' gives no digit value.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

qint16 CInt(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;

    qsizetype i = begin;
    bool negative = false;
    if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }

    // The whole part is accumulated only while it can still be in range, so a line
    // of any length costs one pass and never overflows the accumulator.
    constexpr qint64 Limit = 32768;
    qint64 whole = 0;
    bool tooLarge = false;
    qsizetype digits = 0;
    for (; i < end && IsDigit(text[i]); ++i, ++digits) {
        if (!tooLarge) {
            whole = whole * 10 + (text[i].unicode() - '0');
            // The limit is one above the largest qint16 because the sign is applied later and
            // -32768 is valid. Scanning goes on after it is passed, so "99999x" is still a
            // TypeMismatch.
            tooLarge = whole > Limit;
        }
    }

    // Fraction: its first digit decides, the rest only breaks a tie at exactly .5.
    int firstFractionDigit = -1;
    bool restNonZero = false;
    if (i < end && text[i] == QLatin1Char('.')) {
        ++i;
        for (; i < end && IsDigit(text[i]); ++i, ++digits) {
            const int d = text[i].unicode() - '0';
            if (firstFractionDigit < 0)
                firstFractionDigit = d;
            else if (d != 0)
                restNonZero = true;
        }
    }
    // Digits on either side of the point count, so "5." and ".5" pass while "", "-" and "." do
    // not.
    if (digits == 0 || i != end)
        throw RuntimeError(RuntimeError::TypeMismatch);
    if (tooLarge)
        throw RuntimeError(RuntimeError::Overflow);

    // "2.5" gives 2, "3.5" gives 4 and "2.501" gives 3.
    const bool roundUp = firstFractionDigit > 5 || (firstFractionDigit == 5 && (restNonZero || whole % 2 == 1));
    if (roundUp)
        ++whole;
    const qint64 value = negative ? -whole : whole;
    // Checked after rounding: "32767.5" rounds to 32768 and overflows, while "-32768.5" rounds to
    // -32768 and fits.
    if (value < -32768 || value > 32767)
        throw RuntimeError(RuntimeError::Overflow);
    return static_cast<qint16>(value);
}

// Answers false once no further character can make the text a valid number; that state is final,
// and Value() then raises the matching error.
bool CIntReader::Add(QChar c)
{
    if (m_tooLarge)
        return false;
    const bool digit = IsDigit(c);
    const bool blank = IsBlank(c);
    switch (m_stage) {
    case Stage::Leading:
        if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            m_negative = c == QLatin1Char('-');
            m_stage = Stage::Sign;
            return true;
        }
        if (blank)
            return true;
        // The sign is optional, so a digit or point may come first.
        [[fallthrough]];
    case Stage::Sign:
    case Stage::Whole:
        if (digit) {
            m_stage = Stage::Whole;
            ++m_digits;
            m_whole = m_whole * 10 + (c.unicode() - '0');
            m_tooLarge = m_whole > 32768;
            return !m_tooLarge;
        }
        if (c == QLatin1Char('.')) {
            m_stage = Stage::Fraction;
            return true;
        }
        break;
    case Stage::Fraction:
        if (digit) {
            ++m_digits;
            const int d = c.unicode() - '0';
            if (m_firstFractionDigit < 0)
                m_firstFractionDigit = d;
            else if (d != 0)
                m_restNonZero = true;
            return true;
        }
        break;
    case Stage::Trailing:
        break;
    case Stage::Invalid:
        return false;
    }
    // A blank after the number, or after a bare sign, allows only more blanks; "- 5" therefore
    // fails at the 5.
    if (blank) {
        m_stage = Stage::Trailing;
        return true;
    }
    m_stage = Stage::Invalid;
    return false;
}

qint16 CIntReader::Value() const
{
    if (m_tooLarge)
        throw RuntimeError(RuntimeError::Overflow);
    if (m_stage == Stage::Invalid || m_digits == 0)
        throw RuntimeError(RuntimeError::TypeMismatch);
    const bool roundUp =
        m_firstFractionDigit > 5 || (m_firstFractionDigit == 5 && (m_restNonZero || m_whole % 2 == 1));
    // Rounds a copy, so asking for the value leaves the reader unchanged.
    const qint64 whole = m_whole + (roundUp ? 1 : 0);
    const qint64 value = m_negative ? -whole : whole;
    if (value < -32768 || value > 32767)
        throw RuntimeError(RuntimeError::Overflow);
    return static_cast<qint16>(value);
}

} // namespace platform
