/*
 * Keeps a search index over the product list: lower-cased names and category ids parallel to the
 * products, plus one cached sort order per mode. setProducts replaces the list and clears the
 * caches; rows narrows by query and category through match, then orders the matches. match stamps
 * each matched product with a generation number, so rows can keep matches from a cached sort order
 * with one array lookup per product. Sort orders are built lazily by order and reused until the
 * next delivery.
 */
#include "app/screens/sales/catalogue_index.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace zelvanor::sales {

namespace {
// Category ids from categoryId are never negative, so kUnknownCategory, used for a name never
// seen, matches no product.
constexpr int kAnyCategory = -1;
constexpr int kUnknownCategory = -2; // a filter no product has
} // namespace

void CatalogueIndex::setProducts(QList<Product> products)
{
    // A delivery is mostly the previous list with a few products added, changed or removed,
    // in the same order: walk both and lower-case only the names that changed.
    const QList<Product> previous = std::exchange(m_products, std::move(products));
    std::vector<QString> previousNames = std::exchange(m_lowerNames, {});
    std::vector<int> previousCategories = std::exchange(m_categoryIds, {});
    const auto n = static_cast<size_t>(m_products.size());
    m_lowerNames.reserve(n);
    m_categoryIds.reserve(n);
    // j walks the previous list. With previous ids A, B, C and new A, C: A matches at 0, then C
    // finds B at j = 1 and C at j + 1, so j skips to 2. With previous A, C and new A, B, C: B
    // differs from C and the next new id is C, so j stays and C then matches.
    qsizetype j = 0;
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const Product &product = m_products[i];
        if (j + 1 < previous.size() && previous[j].id != product.id &&
            previous[j + 1].id == product.id)
            ++j; // the previous product at j was removed
        const bool same = j < previous.size() && previous[j].id == product.id;
        const auto at = static_cast<size_t>(j);
        m_lowerNames.push_back(same && previous[j].name == product.name
                                   ? std::move(previousNames[at])
                                   : product.name.toLower());
        m_categoryIds.push_back(same && previous[j].category == product.category
                                    ? previousCategories[at]
                                    : categoryId(product.category));
        if (same || (j < previous.size() && i + 1 < m_products.size() &&
                     m_products[i + 1].id != previous[j].id))
            ++j; // matched, or both changed in place; an insertion keeps j where it is
    }
    // Sort orders depend on prices and quantities, so they are emptied; stamps restart at 0 and
    // m_matched is false, forcing the next match to scan everything.
    for (auto &order : m_orders)
        order.clear();
    m_matchStamp.assign(n, 0);
    m_stamp = 0;
    m_matched = false;
}

// Categories are only appended, so an id stays valid across deliveries; this is what lets
// setProducts reuse an old id for an unchanged category.
int CatalogueIndex::categoryId(const QString &category)
{
    qsizetype id = m_categories.indexOf(category);
    if (id < 0) {
        id = m_categories.size();
        m_categories.append(category);
    }
    return static_cast<int>(id);
}

const std::vector<int> &CatalogueIndex::rows(const QString &query,
                                             const std::optional<QString> &category, SortMode mode)
{
    int wanted = kAnyCategory;
    if (category) {
        const qsizetype id = m_categories.indexOf(*category);
        wanted = id < 0 ? kUnknownCategory : static_cast<int>(id);
    }
    match(query.trimmed().toLower(), wanted);

    // When every product matched, the cached order is the answer as it stands; SortMode::none
    // keeps product order.
    const bool everything = m_matches.size() == static_cast<size_t>(m_products.size());
    if (mode == SortMode::none || everything) {
        m_rows = mode == SortMode::none ? m_matches : order(mode);
        return m_rows;
    }
    // Walk the sorted order and keep what matched: linear, whatever the sort.
    const std::vector<int> &sorted = order(mode);
    m_rows.clear();
    m_rows.reserve(m_matches.size());
    // A product is kept if it was stamped in the latest match.
    for (int i : sorted) {
        if (m_matchStamp[static_cast<size_t>(i)] == m_stamp)
            m_rows.push_back(i);
    }
    return m_rows;
}

void CatalogueIndex::match(const QString &needle, int wanted)
{
    if (m_matched && needle == m_lastNeedle && wanted == m_lastCategoryId)
        return;
    // A query that contains the previous one, in the same category, can only match what already
    // matched: a name containing "cat" also contains "ca". An empty previous query counts too, its
    // matches being the whole category.
    const bool narrowing = m_matched && wanted == m_lastCategoryId && needle.contains(m_lastNeedle);
    std::vector<int> candidates;
    if (narrowing)
        candidates.swap(m_matches);
    m_matches.clear();

    // After a wrap, 0 would equal the marks setProducts leaves, so every slot is cleared and
    // counting restarts at 1.
    if (++m_stamp == 0) { // wrapped: forget every old mark
        std::fill(m_matchStamp.begin(), m_matchStamp.end(), 0);
        m_stamp = 1;
    }
    auto test = [&](int i) {
        const auto at = static_cast<size_t>(i);
        if (wanted != kAnyCategory && m_categoryIds[at] != wanted)
            return;
        if (!needle.isEmpty() && !m_lowerNames[at].contains(needle))
            return;
        m_matches.push_back(i);
        m_matchStamp[at] = m_stamp;
    };
    if (narrowing) {
        for (int i : candidates)
            test(i);
    } else {
        m_matches.reserve(static_cast<size_t>(m_products.size()));
        for (int i = 0; i < static_cast<int>(m_products.size()); ++i)
            test(i);
    }
    m_matched = true;
    m_lastNeedle = needle;
    m_lastCategoryId = wanted;
}

const std::vector<int> &CatalogueIndex::order(SortMode mode)
{
    std::vector<int> &sorted = m_orders[static_cast<size_t>(mode)];
    // An empty cache means not yet built, unless there are no products, where the empty vector is
    // already the answer.
    if (!sorted.empty() || m_products.isEmpty())
        return sorted;
    sorted.resize(static_cast<size_t>(m_products.size()));
    std::iota(sorted.begin(), sorted.end(), 0);
    const QList<Product> &p = m_products;
    switch (mode) {
    case SortMode::none:
        break;
    case SortMode::priceLowHigh:
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&p](int a, int b) { return p[a].price < p[b].price; });
        break;
    case SortMode::priceHighLow:
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&p](int a, int b) { return p[a].price > p[b].price; });
        break;
    case SortMode::qtyHighLow:
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&p](int a, int b) { return p[a].quantity > p[b].quantity; });
        break;
    }
    return sorted;
}

} // namespace zelvanor::sales
