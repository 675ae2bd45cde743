#pragma once

#include "app/models/product.h"

#include <QList>

#include <optional>
#include <vector>

namespace zelvanor {

enum class InventorySortField { name, category, quantity, price };

// The orders of the inventory table, as positions in the live list. Every order is total:
// products with equal keys keep the live list's order, so an order carried over from the
// previous list is exactly the order sorting the new list from scratch would give.
namespace inventory_order {

// Ascending by the field's key: texts by their UTF-16 code units, numbers as numbers.
std::vector<int> ascending(const QList<Product> &products, InventorySortField field);

// Ascending by category (the grouped view's order) in one pass over the list. `groupOf`, when
// given, receives each product's category rank, so the groups' edges are found without
// reading the texts again.
std::vector<int> byCategory(const QList<Product> &products, std::vector<int> *groupOf = nullptr);

// Which products of the earlier list are still in the later one, found by walking both lists
// side by side: matched products keep their relative order.
struct SnapshotMatch
{
    std::vector<int> laterOf;   // earlier position -> later position, or -1
    std::vector<int> unmatched; // later positions matched by none, ascending
    std::vector<quint8> changedKeys; // earlier position -> keyBit of each changed key
};
constexpr quint8 keyBit(InventorySortField field)
{
    return quint8(1u << int(field));
}

// `keys` (keyBit values) are the sort keys compared between matched products. nullopt when
// the lists differ so much that sorting afresh is cheaper.
std::optional<SnapshotMatch> matchSnapshots(const QList<Product> &earlier,
                                            const QList<Product> &later, quint8 keys);

// The earlier list's ascending order by the field carried over to the later list: matched
// products whose key did not change keep their order, the others are sorted and merged in.
// nullopt when too many changed.
std::optional<std::vector<int>> carryAscending(const std::vector<int> &earlierOrder,
                                               const QList<Product> &later,
                                               const SnapshotMatch &match,
                                               InventorySortField field);

} // namespace inventory_order
} // namespace zelvanor
