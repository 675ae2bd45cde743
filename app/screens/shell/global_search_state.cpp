/*
 * Filters in-memory product, customer and employee lists against the current query and keeps at
 * most kMaxPerGroup hits per group, in list order. Each matcher normalizes the query and hands a
 * predicate to firstMatches, so results are recomputed on every call and not cached. hasMatches
 * runs all three matchers again. The static detail helpers format the trailing text of a result
 * row.
 */
#include "app/screens/shell/global_search_state.h"

#include "app/widgets/number_text.h"

namespace zelvanor {

namespace {

template <typename T, typename Match>
QList<T> firstMatches(const QList<T> &all, const QString &query, Match match)
{
    QList<T> out;
    // An empty normalized query, such as "   " trimmed to "", returns no results without scanning
    // the list.
    if (query.isEmpty())
        return out;
    for (const T &item : all) {
        // The size check comes before the next item is tested, so scanning stops as soon as five
        // matches are collected.
        if (out.size() == GlobalSearchState::kMaxPerGroup)
            break;
        if (match(item))
            out.append(item);
    }
    return out;
}

} // namespace

QString GlobalSearchState::normalizedQuery() const
{
    return m_query.trimmed().toLower();
}

QList<Product> GlobalSearchState::matchedProducts() const
{
    const QString q = normalizedQuery();
    return firstMatches(m_allProducts, q,
                        [&](const Product &p) { return p.name.toLower().contains(q); });
}

QList<Customer> GlobalSearchState::matchedCustomers() const
{
    const QString q = normalizedQuery();
    // The phone is matched as stored, without lower-casing or digit folding.
    return firstMatches(m_allCustomers, q, [&](const Customer &c) {
        return c.name.toLower().contains(q) || c.phone.contains(q);
    });
}

QList<AppUser> GlobalSearchState::matchedEmployees() const
{
    // For the employee role this returns nothing, even when an employees list has been set.
    if (!includeEmployees())
        return {};
    const QString q = normalizedQuery();
    return firstMatches(m_allEmployees, q, [&](const AppUser &u) {
        return u.fullName.toLower().contains(q) || u.username.toLower().contains(q);
    });
}

bool GlobalSearchState::hasMatches() const
{
    return !matchedProducts().isEmpty() || !matchedCustomers().isEmpty()
           || !matchedEmployees().isEmpty();
}

QString GlobalSearchState::productDetail(const Product &product)
{
    return moneyText(product.price);
}

QString GlobalSearchState::customerDetail(const Customer &customer)
{
    // A debt of zero or less shows the phone instead of the debt.
    if (customer.debt > 0)
        return QStringLiteral("دين ") + wholeNumberText(customer.debt);
    return customer.phone;
}

} // namespace zelvanor
