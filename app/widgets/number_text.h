#pragma once

#include <QString>

namespace zelvanor {

// Whole numbers with "," between groups of three ASCII digits: 1234567 -> "1,234,567",
// -1000 -> "-1,000". Used by the figure cards.
QString formatThousands(qint64 n);

// The nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3); clamped to the
// 64-bit range, not-a-number gives 0.
qint64 roundHalfAwayFromZero(double value);

// Money as the screens write it: rounded as above, plain digits, then " د.ع" (5000 -> "5000 د.ع").
QString moneyText(double amount);
// The money number without the currency (cart lines, receipt lines, the PDF table).
QString wholeNumberText(double amount);

// " د.ع", the suffix the figure cards pass for money.
QString currencySuffix();

} // namespace zelvanor
