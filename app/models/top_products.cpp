/*
 * Accumulates revenue per sold line name across invoices, then picks the top five and sizes their
 * bars.
 */
#include "app/models/top_products.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zelvanor {

void TopProducts::add(const Invoice &invoice)
{
    for (const InvoiceItem &item : invoice.items) {
        const double revenue = item.price * double(item.qty);
        const auto found = m_index.constFind(item.name);
        if (found != m_index.cend()) {
            m_entries[*found].revenue += revenue;
        } else {
            // A new name gets the next position in m_entries, so that list keeps first-sale order.
            m_index.insert(item.name, m_entries.size());
            m_entries.append({item.name, revenue});
        }
    }
}

QList<TopProducts::Entry> TopProducts::entries() const
{
    QList<qsizetype> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    const auto shown = std::min(kShown, order.size());
    // Only the first min(5, n) positions are sorted. Ties go to the lower position, so revenues
    // 10, 30, 30 give positions 1, 2, 0.
    std::partial_sort(order.begin(), order.begin() + shown, order.end(),
                      [this](qsizetype a, qsizetype b) {
                          const double ra = m_entries[a].revenue, rb = m_entries[b].revenue;
                          return ra > rb || (ra == rb && a < b);
                      });
    QList<Entry> top;
    top.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        top.append(m_entries[order[i]]);
    return top;
}

double TopProducts::scaleOf(const QList<Entry> &entries)
{
    return entries.isEmpty() ? 1.0 : entries.first().revenue;
}

double TopProducts::barFraction(double revenue, double scale)
{
    if (scale == 0)
        return 1.0;
    // For example, 50 on a scale of 200 fills 0.25, and 1 fills the 0.03 floor. NaN gives a full
    // bar.
    const double fraction = revenue / scale;
    if (std::isnan(fraction))
        return 1.0;
    return std::clamp(fraction, 0.03, 1.0);
}

} // namespace zelvanor
