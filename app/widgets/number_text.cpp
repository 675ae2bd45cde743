/*
 * Formats and rounds numbers for display. formatThousands groups digits with commas,
 * roundHalfAwayFromZero rounds to a whole number clamped to the 64-bit range, and the money
 * helpers print the rounded number as plain digits, with the currency suffix appended for
 * moneyText.
 */
#include "app/widgets/number_text.h"

#include <cmath>
#include <limits>

namespace zelvanor {

QString formatThousands(qint64 n)
{
    const bool negative = n < 0;
    // The magnitude as unsigned so that the smallest 64-bit value has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(n) : quint64(n);
    const QString digits = QString::number(magnitude);
    const qsizetype length = digits.size();
    QString out;
    // Reserves room for the digits, one comma per three digits and a sign.
    out.reserve(length + length / 3 + 1);
    if (negative)
        out.append(QLatin1Char('-'));
    for (qsizetype i = 0; i < length; ++i) {
        // A comma goes before digit i when a multiple of three digits remain; for "1234567"
        // (length 7) that is before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (length - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return out;
}

qint64 roundHalfAwayFromZero(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value); // std::round takes halves away from zero
    // Both bounds are 2^63 as a double; converting a value at or beyond them to qint64 would
    // overflow, so such values take the limits.
    if (rounded >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

QString wholeNumberText(double amount)
{
    return QString::number(roundHalfAwayFromZero(amount));
}

QString currencySuffix()
{
    return QStringLiteral(" د.ع");
}

QString moneyText(double amount)
{
    return wholeNumberText(amount) + currencySuffix();
}

} // namespace zelvanor
