#include "startup/Conversion.h"

#include "platform/RuntimeError.h"

namespace Module1 {

qint16 CInt(const QString& text)
{
    // The same grammar as a line read straight from a file, fed whole.
    CIntReader reader;
    for (const QChar c : text)
        reader.Add(c);
    return reader.Value();
}

bool CIntReader::Add(QChar c)
{
    if (m_stage == Stage::Invalid)
        return false;
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t');
    const bool wholePart = m_stage == Stage::Leading || m_stage == Stage::Sign || m_stage == Stage::Whole;
    if (m_stage == Stage::Leading && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
        m_negative = c == QLatin1Char('-');
        m_stage = Stage::Sign;
    } else if (m_stage == Stage::Leading && blank) {
        // Blanks before the number are skipped.
    } else if (digit && wholePart) {
        m_stage = Stage::Whole;
        ++m_digits;
        // Accumulated only while it can still be in range, so that a line of any
        // length never overflows the accumulator.
        if (!m_tooLarge) {
            m_whole = m_whole * 10 + (c.unicode() - '0');
            m_tooLarge = m_whole > 32768;
        }
    } else if (digit && m_stage == Stage::Fraction) {
        // Its first digit decides, the rest only breaks a tie at exactly .5.
        ++m_digits;
        const int d = c.unicode() - '0';
        if (m_firstFractionDigit < 0)
            m_firstFractionDigit = d;
        else if (d != 0)
            m_restNonZero = true;
    } else if (c == QLatin1Char('.') && wholePart) {
        m_stage = Stage::Fraction;
    } else if (blank) {
        m_stage = Stage::Trailing;
    } else {
        m_stage = Stage::Invalid;
    }
    return m_stage != Stage::Invalid && !m_tooLarge;
}

qint16 CIntReader::Value() const
{
    if (m_stage == Stage::Invalid || m_digits == 0)
        throw platform::RuntimeError(platform::RuntimeError::TypeMismatch);
    if (m_tooLarge)
        throw platform::RuntimeError(platform::RuntimeError::Overflow);
    const bool roundUp =
        m_firstFractionDigit > 5 || (m_firstFractionDigit == 5 && (m_restNonZero || m_whole % 2 == 1));
    const qint64 whole = m_whole + (roundUp ? 1 : 0);
    const qint64 value = m_negative ? -whole : whole;
    if (value < -32768 || value > 32767)
        throw platform::RuntimeError(platform::RuntimeError::Overflow);
    return static_cast<qint16>(value);
}

} // namespace Module1
