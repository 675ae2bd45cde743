#pragma once

#include <QString>

namespace zelvanor {

// `text` kept as one left-to-right run inside right-to-left text: a date keeps its
// year-month-day order after Arabic words, a Latin command stays whole.
QString isolatedLeftToRight(const QString &text);

} // namespace zelvanor
