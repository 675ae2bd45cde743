/*
 * Checks the whole-number text helpers. Grouping with commas is checked for qint64 values,
 * including both limits. Rounding of doubles goes half away from zero, with NaN giving 0 and huge
 * values clamped to the qint64 maximum; the money and plain number texts are built on it.
 */
#include "app/widgets/number_text.h"

#include <QList>

#include <gtest/gtest.h>

#include <limits>

using namespace zelvanor;

TEST(FormatThousands, GroupsWholeNumbersWithCommas)
{
    const QList<QPair<qint64, const char *>> cases = {
        {0, "0"},
        {7, "7"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {-5, "-5"},
        {-1000, "-1,000"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto &[n, expected] : cases)
        EXPECT_EQ(formatThousands(n), QString::fromLatin1(expected)) << n;
}

TEST(MoneyText, RoundsHalvesAwayFromZeroAndAddsTheCurrency)
{
    const QList<QPair<double, qint64>> cases = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {1234567.6, 1234568}, {0.0, 0}, {-0.4, 0},
    };
    for (const auto &[amount, whole] : cases)
        EXPECT_EQ(roundHalfAwayFromZero(amount), whole) << amount;
    // 4999.5 rounds up to 5000, which is written ungrouped and followed by the currency.
    EXPECT_EQ(moneyText(4999.5), QStringLiteral("5000 د.ع"));
    EXPECT_EQ(wholeNumberText(12000.2), QStringLiteral("12000"));
    EXPECT_EQ(roundHalfAwayFromZero(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(roundHalfAwayFromZero(1e300), std::numeric_limits<qint64>::max());
}
