#include "app/screens/inventory/inventory_screen_state.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace zelvanor {

namespace {

template<typename Less>
std::vector<int> sortedIndices(int count, Less less)
{
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

} // namespace

void InventoryScreenState::setProducts(QList<Product> products)
{
    m_products = std::make_shared<const QList<Product>>(std::move(products));
    m_hasData = true;
    m_grouped.clear();
    for (auto &order : m_ascending)
        order.clear();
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
    if (query == m_query)
        return;
    m_query = query;
    invalidate();
}

void InventoryScreenState::toggleSort(InventorySortField field)
{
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

std::vector<int> InventoryScreenState::groupedOrder() const
{
    // A stable sort by category keeps the live list's newest-first order inside a group; the
    // few distinct categories are ranked once, so each product costs one lookup.
    const QList<Product> &products = *m_products;
    QHash<QString, int> rank;
    for (const Product &p : products)
        rank.insert(p.category, 0);
    QStringList categories = rank.keys();
    std::sort(categories.begin(), categories.end());
    for (int i = 0; i < categories.size(); ++i)
        rank[categories[i]] = i;
    std::vector<int> ranks(products.size());
    for (qsizetype i = 0; i < products.size(); ++i)
        ranks[i] = rank.value(products[i].category);
    return sortedIndices(int(products.size()), [&](int a, int b) { return ranks[a] < ranks[b]; });
}

std::vector<int> InventoryScreenState::ascendingOrder(InventorySortField field) const
{
    // Equal keys may come in any order, so an unstable sort over compact keys will do.
    const QList<Product> &p = *m_products;
    const int n = int(p.size());
    std::vector<int> order(n);
    if (field == InventorySortField::name || field == InventorySortField::category) {
        struct Key
        {
            QStringView text;
            int index;
        };
        std::vector<Key> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = {field == InventorySortField::name ? QStringView(p[i].name)
                                                         : QStringView(p[i].category),
                       i};
        std::sort(keys.begin(), keys.end(),
                  [](const Key &a, const Key &b) { return a.text < b.text; });
        for (int i = 0; i < n; ++i)
            order[i] = keys[i].index;
        return order;
    }
    std::vector<std::pair<double, int>> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = {field == InventorySortField::quantity ? double(p[i].quantity) : p[i].price, i};
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < n; ++i)
        order[i] = keys[i].second;
    return order;
}

const std::vector<int> &InventoryScreenState::order() const
{
    if (!m_sortField) {
        if (m_grouped.size() != size_t(m_products->size()))
            m_grouped = groupedOrder();
        return m_grouped;
    }
    std::vector<int> &ascending = m_ascending[int(*m_sortField)];
    if (ascending.size() != size_t(m_products->size()))
        ascending = ascendingOrder(*m_sortField);
    if (!m_sortDescending)
        return ascending;
    if (!m_descendingValid) {
        // Descending is ascending read backwards, equal keys keeping their stable order.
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
    const QString *previousCategory = nullptr;
    for (const int i : m_matches) {
        const Product &product = products[i];
        if (grouped && (!previousCategory || *previousCategory != product.category)) {
            m_entries.lines.append({true,
                                    product.category.isEmpty() ? QStringLiteral("بدون تصنيف")
                                                               : product.category,
                                    nullptr});
        }
        previousCategory = &product.category;
        m_entries.lines.append({false, {}, &product});
    }
    m_entriesValid = true;
    return m_entries;
}

InventoryScreenState::Body InventoryScreenState::body() const
{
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
    return std::min(position, 8) * 30;
}

void InventoryScreenState::onFocusRequested(const std::optional<QString> &productId)
{
    if (productId)
        m_pendingFocusId = productId;
}

std::optional<Product> InventoryScreenState::takeFocusedProduct()
{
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
