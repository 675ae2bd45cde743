/*
 * Keeps the inventory table's derived data in mutable caches behind const getters. Each
 * setProducts starts a new generation, and each sort field's ascending order is built lazily,
 * adopted from elsewhere through adoptOrder, or carried over from the previous list. A descending
 * view is a reversed copy of the ascending one, and entries() filters the view order by the query
 * and adds category headers. A new query only drops the entries, while a new list or sort also
 * forgets which order the last matches came from. A focus request waits until a list containing
 * its id arrives.
 */
#include "app/screens/inventory/inventory_screen_state.h"

#include <algorithm>

namespace zelvanor {

void InventoryScreenState::setProducts(QList<Product> products)
{
    // Only orders made for the list being replaced can be carried over to the new one.
    bool carriable = false;
    // Orders two or more lists old are dropped here. The grouped order alone never makes the old
    // list worth keeping, since it is always rebuilt.
    for (int field = 0; field < 4; ++field) {
        CachedOrder &cached = m_ascending[field];
        if (cached.valid && cached.generation != m_generation)
            cached = {};
        carriable = carriable ||
                    (cached.valid && InventorySortField(field) != InventorySortField::category);
    }
    // The old list is held only while something can be carried from it. Its match against the new
    // list is made lazily, once per generation.
    m_previous = carriable ? m_products : nullptr;
    m_previousMatch.reset();
    m_previousMatched = false;
    ++m_generation;
    m_products = std::make_shared<const QList<Product>>(std::move(products));
    m_hasData = true;
    m_descendingValid = false;
    invalidateOrder();
}

void InventoryScreenState::setFailed()
{
    m_hasData = false;
    invalidate();
}

void InventoryScreenState::setQuery(const QString &query)
{
    // An unchanged query keeps the built entries.
    if (query == m_query)
        return;
    m_query = query;
    invalidate();
}

void InventoryScreenState::toggleSort(InventorySortField field)
{
    // Tapping the sorted column flips its direction; a new column starts descending.
    if (m_sortField == field) {
        m_sortDescending = !m_sortDescending;
    } else {
        m_sortField = field;
        m_sortDescending = true;
    }
    m_descendingValid = false;
    invalidateOrder();
}

bool InventoryScreenState::matchesQuery(const Product &product, const QString &query)
{
    // Exactly as typed: case matters, nothing trimmed, only the name.
    return query.isEmpty() || product.name.contains(query, Qt::CaseSensitive);
}

const std::vector<int> &InventoryScreenState::ascendingOrder(InventorySortField field) const
{
    CachedOrder &cached = m_ascending[int(field)];
    if (cached.valid && cached.generation == m_generation)
        return cached.positions;
    std::optional<std::vector<int>> carried;
    // The grouped order costs one pass; carrying it over would not be cheaper.
    if (cached.valid && m_previous && field != InventorySortField::category) {
        // The match is shared by every field carried over. Its keys are the fields with an order
        // from the previous generation, because changedKeys counts any key not asked about as
        // changed.
        if (!m_previousMatched) {
            quint8 keys = 0;
            for (int f = 0; f < 4; ++f) {
                if (m_ascending[f].valid && m_ascending[f].generation + 1 == m_generation)
                    keys |= inventory_order::keyBit(InventorySortField(f));
            }
            m_previousMatch = inventory_order::matchSnapshots(*m_previous, *m_products, keys);
            m_previousMatched = true;
        }
        // A failed match or carry, with too many changes for carryLimit, falls back to a full sort
        // below.
        if (m_previousMatch)
            carried = inventory_order::carryAscending(cached.positions, *m_products,
                                                      *m_previousMatch, field);
    }
    // Always rebuilt, because it also fills m_groupOf, which entries() reads.
    if (field == InventorySortField::category)
        cached.positions = inventory_order::byCategory(*m_products, &m_groupOf);
    else
        cached.positions =
            carried ? std::move(*carried) : inventory_order::ascending(*m_products, field);
    cached.generation = m_generation;
    cached.valid = true;
    return cached.positions;
}

std::vector<InventorySortField> InventoryScreenState::ordersToMake() const
{
    std::vector<InventorySortField> fields;
    if (!m_hasData)
        return fields;
    for (const auto field :
         {InventorySortField::name, InventorySortField::quantity, InventorySortField::price}) {
        if (!hasOrder(field))
            fields.push_back(field);
    }
    return fields;
}

bool InventoryScreenState::hasOrder(InventorySortField field) const
{
    const CachedOrder &cached = m_ascending[int(field)];
    return cached.valid && cached.generation == m_generation;
}

// The generation check stops an order made for a list that has since been replaced. The size check
// keeps every position in range.
bool InventoryScreenState::adoptOrder(quint64 generation, InventorySortField field,
                                      std::vector<int> positions)
{
    // The grouped view's order comes with each product's group, which is not made elsewhere.
    if (generation != m_generation || field == InventorySortField::category || hasOrder(field) ||
        positions.size() != size_t(m_products->size()))
        return false;
    m_ascending[int(field)] = {std::move(positions), m_generation, true};
    return true;
}

const std::vector<int> &InventoryScreenState::order() const
{
    // The grouped view is the category's ascending order: newest first inside a category.
    if (!m_sortField)
        return ascendingOrder(InventorySortField::category);
    const std::vector<int> &ascending = ascendingOrder(*m_sortField);
    if (!m_sortDescending)
        return ascending;
    // The copy lasts until the list or sort changes. For example, ascending [2,0,1] gives
    // descending [1,0,2].
    if (!m_descendingValid) {
        // Descending is ascending read backwards, equal keys too.
        m_descending.assign(ascending.rbegin(), ascending.rend());
        m_descendingValid = true;
    }
    return m_descending;
}

const InventoryEntries &InventoryScreenState::entries() const
{
    if (m_entriesValid)
        return m_entries;
    const QList<Product> &products = *m_products;
    const std::vector<int> &viewOrder = order();
    // Narrow the previous matches when the search only grew (typing on), else scan the view.
    const bool narrowing = m_matchesOrder == &viewOrder && m_query.contains(m_matchesQuery);
    // The test uses contains, not startsWith: any name holding "abc" also holds "bc", so going
    // from "bc" to "abc" narrows too. Deleting a letter rescans the whole view. The pointer test
    // fails after any list or sort change, because invalidateOrder nulls the pointer.
    std::vector<int> matches;
    matches.reserve(narrowing ? m_matches.size() : viewOrder.size());
    for (const int i : narrowing ? m_matches : viewOrder) {
        if (matchesQuery(products[i], m_query))
            matches.push_back(i);
    }
    m_matches = std::move(matches);
    m_matchesQuery = m_query;
    m_matchesOrder = &viewOrder;

    const bool grouped = !m_sortField;
    m_entries.products = m_products;
    m_entries.lines.clear();
    m_entries.lines.reserve(m_matches.size() + (grouped ? 8 : 0));
    int previousGroup = -1;
    for (const int i : m_matches) {
        const Product &product = products[i];
        // Matches keep the view order, so each category's products are contiguous and one header
        // precedes each run. A product with no category gets a fixed label.
        if (grouped && m_groupOf[i] != previousGroup) {
            previousGroup = m_groupOf[i];
            m_entries.lines.append({true,
                                    product.category.isEmpty() ? QStringLiteral("بدون تصنيف")
                                                               : product.category,
                                    nullptr});
        }
        m_entries.lines.append({false, {}, &product});
    }
    m_entriesValid = true;
    return m_entries;
}

InventoryScreenState::Body InventoryScreenState::body() const
{
    // Until a list arrives, or after a failure, the body stays loading.
    if (!m_hasData)
        return Body::loading;
    return entries().isEmpty() ? Body::empty : Body::list;
}

QList<InventoryMenuItem> InventoryScreenState::menuItems(bool canDelete)
{
    QList<InventoryMenuItem> items = {
        {InventoryMenuAction::edit, QStringLiteral("تعديل"), QStringLiteral("edit"), false},
        {InventoryMenuAction::restock, QStringLiteral("إضافة كمية"), QStringLiteral("restock"),
         false},
    };
    if (canDelete)
        items.append(
            {InventoryMenuAction::remove, QStringLiteral("حذف"), QStringLiteral("delete"), true});
    return items;
}

int InventoryScreenState::entranceDelayMs(int position)
{
    // Position 3 waits 90 ms, and every position from 8 on waits 240 ms.
    return std::min(position, 8) * 30;
}

void InventoryScreenState::onFocusRequested(const std::optional<QString> &productId)
{
    if (productId)
        m_pendingFocusId = productId;
}

std::optional<Product> InventoryScreenState::takeFocusedProduct()
{
    // An id not found stays pending and is tried again with the next list.
    if (!m_pendingFocusId || !m_hasData)
        return std::nullopt;
    // The whole live list: the search does not apply.
    for (const Product &product : *m_products) {
        if (product.id == *m_pendingFocusId) {
            m_pendingFocusId.reset();
            return product;
        }
    }
    return std::nullopt;
}

} // namespace zelvanor
