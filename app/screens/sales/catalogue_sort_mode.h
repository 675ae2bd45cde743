#pragma once

#include <QList>
#include <QString>

namespace zelvanor::sales {

// The catalogue's orders, in the order the sort drop-down lists them.
enum class SortMode { none, priceLowHigh, priceHighLow, qtyHighLow };

inline constexpr int kSortModeCount = 4;

QString sortModeLabel(SortMode mode);
QList<SortMode> sortModesInOrder();

} // namespace zelvanor::sales
