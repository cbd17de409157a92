#include "platform/Conversion.h"

#include "platform/RuntimeError.h"

namespace platform {

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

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
    if (digits == 0 || i != end)
        throw RuntimeError(RuntimeError::TypeMismatch);
    if (tooLarge)
        throw RuntimeError(RuntimeError::Overflow);

    const bool roundUp = firstFractionDigit > 5 || (firstFractionDigit == 5 && (restNonZero || whole % 2 == 1));
    if (roundUp)
        ++whole;
    const qint64 value = negative ? -whole : whole;
    if (value < -32768 || value > 32767)
        throw RuntimeError(RuntimeError::Overflow);
    return static_cast<qint16>(value);
}

} // namespace platform
