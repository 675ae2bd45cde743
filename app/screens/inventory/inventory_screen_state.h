#pragma once

#include "app/models/product.h"
#include "app/screens/inventory/inventory_view_order.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zelvanor {

// One line of the table: a category header or a product row. `product` points into the
// list the entries were made from (InventoryEntries keeps it alive).
struct InventoryEntry
{
    bool isHeader = false;
    QString header;
    const Product *product = nullptr;
};

struct InventoryEntries
{
    std::shared_ptr<const QList<Product>> products;
    QList<InventoryEntry> lines;

    qsizetype size() const { return lines.size(); }
    bool isEmpty() const { return lines.isEmpty(); }
    const InventoryEntry &operator[](qsizetype i) const { return lines[i]; }
    auto begin() const { return lines.cbegin(); }
    auto end() const { return lines.cend(); }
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

    // The live list, newest first (the grouped view keeps that order inside a category).
    void setProducts(QList<Product> products);
    void setFailed(); // the body waits for the next result
    bool hasData() const { return m_hasData; }
    const QList<Product> &products() const { return *m_products; }

    void setQuery(const QString &query);
    const QString &query() const { return m_query; }

    void toggleSort(InventorySortField field);
    std::optional<InventorySortField> sortField() const { return m_sortField; }
    bool sortDescending() const { return m_sortDescending; }

    Body body() const;
    // The table's entries for the current list, search and view.
    const InventoryEntries &entries() const;

    // The current list and its generation (a new one for every list), for sorting it elsewhere.
    quint64 generation() const { return m_generation; }
    const std::shared_ptr<const QList<Product>> &sharedProducts() const { return m_products; }
    // The columns whose order for the current list is not made yet. The grouped view's order
    // is left out: it takes one pass and is made with the list's first entries.
    std::vector<InventorySortField> ordersToMake() const;
    bool hasOrder(InventorySortField field) const;
    // An ascending order made elsewhere for the list of `generation`: kept only while that is
    // the current list and its order is not made yet. Returns whether it was kept.
    bool adoptOrder(quint64 generation, InventorySortField field, std::vector<int> positions);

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
    void invalidateOrder()
    {
        m_matchesOrder = nullptr;
        invalidate();
    }
    // Product indices in the current view's order.
    const std::vector<int> &order() const;
    const std::vector<int> &ascendingOrder(InventorySortField field) const;

    std::shared_ptr<const QList<Product>> m_products = std::make_shared<const QList<Product>>();
    bool m_hasData = false;
    QString m_query;
    std::optional<InventorySortField> m_sortField;
    bool m_sortDescending = true;
    std::optional<QString> m_pendingFocusId;

    // The whole list in each sort's ascending order (the grouped view's is the category's),
    // kept until the list changes, so a keystroke only filters and a second tap on a column
    // only reverses. An order made for the previous list is carried over to a new one.
    struct CachedOrder
    {
        std::vector<int> positions;
        quint64 generation = 0; // of the list it was made for
        bool valid = false;
    };
    quint64 m_generation = 0;
    // The list before, while an order made for it may still be carried over.
    std::shared_ptr<const QList<Product>> m_previous;
    mutable std::optional<inventory_order::SnapshotMatch> m_previousMatch;
    mutable bool m_previousMatched = false;
    mutable CachedOrder m_ascending[4];
    mutable std::vector<int> m_groupOf; // category rank by position, made with the grouped order
    mutable std::vector<int> m_descending;
    mutable bool m_descendingValid = false;
    mutable InventoryEntries m_entries;
    mutable bool m_entriesValid = false;
    // The products (in view order) that matched the last search: a query that extends it
    // only needs to look at these.
    mutable std::vector<int> m_matches;
    mutable QString m_matchesQuery;
    mutable const std::vector<int> *m_matchesOrder = nullptr;
};

} // namespace zelvanor
