/*
 * Gives each catalogue sort order its drop-down label, and lists the four orders in the sequence
 * the drop-down shows them, one per value of kSortModeCount.
 */
#include "app/screens/sales/catalogue_sort_mode.h"

namespace zelvanor::sales {

QString sortModeLabel(SortMode mode)
{
    switch (mode) {
    case SortMode::none:
        return QStringLiteral("الترتيب");
    case SortMode::priceLowHigh:
        return QStringLiteral("السعر: الأرخص أولاً");
    case SortMode::priceHighLow:
        return QStringLiteral("السعر: الأغلى أولاً");
    case SortMode::qtyHighLow:
        return QStringLiteral("الكمية: الأكثر أولاً");
    }
    // Reached only for a value outside the enum's four cases, which gets an empty label.
    return {};
}

QList<SortMode> sortModesInOrder()
{
    return {SortMode::none, SortMode::priceLowHigh, SortMode::priceHighLow, SortMode::qtyHighLow};
}

} // namespace zelvanor::sales
