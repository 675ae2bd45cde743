#pragma once

#include "app/models/product.h"

#include <QList>
#include <QString>

#include <optional>

namespace zelvanor {

enum class InventorySortField { name, category, quantity, price };

// One line of the table: a category header or a product row.
struct InventoryEntry
{
    bool isHeader = false;
    QString header;
    Product product;
};

enum class InventoryMenuAction { edit, restock, remove };

struct InventoryMenuItem
{
    InventoryMenuAction action;
    QString label;
    QString value;
    bool danger = false;
};

// The inventory table's rules: the live list, the search, the grouped or sorted view, the menu
// a role gets and the pending focus request. Knows no widgets.
class InventoryScreenState
{
public:
    enum class Body { loading, empty, list };

    void setProducts(QList<Product> products);
    void setFailed(); // the body waits for the next result
    bool hasData() const { return m_hasData; }
    const QList<Product> &products() const { return m_products; }

    void setQuery(const QString &query);
    const QString &query() const { return m_query; }

    void toggleSort(InventorySortField field);
    std::optional<InventorySortField> sortField() const { return m_sortField; }
    bool sortDescending() const { return m_sortDescending; }

    Body body() const;
    // The table's entries for the current list, search and view.
    const QList<InventoryEntry> &entries() const;

    static QList<InventoryMenuItem> menuItems(bool canDelete);
    // The RiseIn delay of an entry: min(position, 8) x 30 ms.
    static int entranceDelayMs(int position);
    static bool matchesQuery(const Product &product, const QString &query);

    // A new id in the focus holder; nullopt (the holder cleared) changes nothing.
    void onFocusRequested(const std::optional<QString> &productId);
    const std::optional<QString> &pendingFocusId() const { return m_pendingFocusId; }
    // The product of the pending request once the live list holds it; clears the request.
    std::optional<Product> takeFocusedProduct();

private:
    void invalidate() { m_entriesValid = false; }
    QList<Product> orderedProducts() const;

    QList<Product> m_products;
    bool m_hasData = false;
    QString m_query;
    std::optional<InventorySortField> m_sortField;
    bool m_sortDescending = true;
    std::optional<QString> m_pendingFocusId;

    // The whole list in the current view's order, kept until the list or the view changes,
    // so a keystroke only filters.
    mutable QList<Product> m_ordered;
    mutable bool m_orderedValid = false;
    mutable QList<InventoryEntry> m_entries;
    mutable bool m_entriesValid = false;
};

} // namespace zelvanor
