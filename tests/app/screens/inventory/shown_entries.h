#pragma once

#include "app/screens/inventory/inventory_screen_state.h"

#include <QStringList>

namespace zelvanor::testing {

// What the inventory table shows, one text per entry: "#header" or the product's id.
inline QStringList shownEntries(const InventoryScreenState &state)
{
    QStringList out;
    for (const InventoryEntry &entry : state.entries())
        out << (entry.isHeader ? "#" + entry.header : entry.product->id);
    return out;
}

} // namespace zelvanor::testing
