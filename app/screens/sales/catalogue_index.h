#pragma once

#include "app/models/product.h"
#include "app/screens/sales/catalogue_sort_mode.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelvanor::sales {

// The catalogue's search, category filter and sort over the live product list, kept cheap
// enough to run on every keystroke of a shop with a hundred thousand products: names are
// lower-cased once per delivery, categories compared as small numbers, each sort order is
// computed once per delivery when first asked for, and a query that extends the previous one
// only re-tests the previous matches.
class CatalogueIndex
{
public:
    void setProducts(QList<Product> products);
    const QList<Product> &products() const { return m_products; }

    // Positions in products() of what the catalogue shows, in display order. The query is
    // trimmed and lower-cased here; only names are searched; no category means every one.
    const std::vector<int> &rows(const QString &query, const std::optional<QString> &category,
                                 SortMode mode);

private:
    void match(const QString &needle, int wanted);
    // Categories keep their numbers across deliveries.
    int categoryId(const QString &category);
    const std::vector<int> &order(SortMode mode);

    QList<Product> m_products;
    std::vector<QString> m_lowerNames;
    std::vector<int> m_categoryIds;
    QStringList m_categories;
    std::array<std::vector<int>, kSortModeCount> m_orders;

    // The last filter, so that typing one more letter narrows instead of rescanning.
    bool m_matched = false;
    QString m_lastNeedle;
    int m_lastCategoryId = -1;
    std::vector<int> m_matches; // in the live list's order
    std::vector<std::uint32_t> m_matchStamp;
    std::uint32_t m_stamp = 0;
    std::vector<int> m_rows;
};

} // namespace zelvanor::sales
