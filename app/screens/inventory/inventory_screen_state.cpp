#include "app/screens/inventory/inventory_screen_state.h"

#include <algorithm>

namespace zelvanor {

namespace {

// A product still waiting for the server's time sorts as the earliest possible date.
qint64 createdAtKey(const Product &product)
{
    return product.createdAt ? product.createdAt->toMSecsSinceEpoch()
                             : std::numeric_limits<qint64>::min();
}

bool lessBy(InventorySortField field, const Product &a, const Product &b)
{
    switch (field) {
    case InventorySortField::name:
        return a.name < b.name;
    case InventorySortField::category:
        return a.category < b.category;
    case InventorySortField::quantity:
        return a.quantity < b.quantity;
    case InventorySortField::price:
        return a.price < b.price;
    }
    return false;
}

} // namespace

void InventoryScreenState::setProducts(QList<Product> products)
{
    m_products = std::move(products);
    m_hasData = true;
    m_orderedValid = false;
    invalidate();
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
    m_orderedValid = false;
    invalidate();
}

bool InventoryScreenState::matchesQuery(const Product &product, const QString &query)
{
    // Exactly as typed: case matters, nothing trimmed, only the name.
    return query.isEmpty() || product.name.contains(query, Qt::CaseSensitive);
}

QList<Product> InventoryScreenState::orderedProducts() const
{
    QList<Product> ordered = m_products;
    if (!m_sortField) {
        std::stable_sort(ordered.begin(), ordered.end(), [](const Product &a, const Product &b) {
            if (a.category != b.category)
                return a.category < b.category;
            return createdAtKey(a) > createdAtKey(b);
        });
    } else {
        const InventorySortField field = *m_sortField;
        if (m_sortDescending)
            std::stable_sort(
                ordered.begin(), ordered.end(),
                [field](const Product &a, const Product &b) { return lessBy(field, b, a); });
        else
            std::stable_sort(
                ordered.begin(), ordered.end(),
                [field](const Product &a, const Product &b) { return lessBy(field, a, b); });
    }
    return ordered;
}

const QList<InventoryEntry> &InventoryScreenState::entries() const
{
    if (m_entriesValid)
        return m_entries;
    if (!m_orderedValid) {
        m_ordered = orderedProducts();
        m_orderedValid = true;
    }
    m_entries.clear();
    const bool grouped = !m_sortField;
    const QString *previousCategory = nullptr;
    for (const Product &product : std::as_const(m_ordered)) {
        if (!matchesQuery(product, m_query))
            continue;
        if (grouped && (!previousCategory || *previousCategory != product.category)) {
            m_entries.append(
                {true,
                 product.category.isEmpty() ? QStringLiteral("بدون تصنيف") : product.category,
                 {}});
        }
        previousCategory = &product.category;
        m_entries.append({false, {}, product});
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
    for (const Product &product : std::as_const(m_products)) {
        if (product.id == *m_pendingFocusId) {
            m_pendingFocusId.reset();
            return product;
        }
    }
    return std::nullopt;
}

} // namespace zelvanor
