#pragma once

#include <QtGlobal>

namespace zelvanor {

// The largest quantity a user may type or a service accepts, either sign: far beyond any shop's
// stock, and far enough from the 64-bit limits that sums and differences of quantities never
// overflow.
inline constexpr qint64 kQuantityLimit = 1'000'000'000;

inline constexpr bool isWithinQuantityLimit(qint64 quantity)
{
    return quantity >= -kQuantityLimit && quantity <= kQuantityLimit;
}

} // namespace zelvanor
