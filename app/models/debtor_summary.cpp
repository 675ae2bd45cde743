/*
 * Collects the customers who owe money, sorted by debt with their sum, and measures the oldest
 * unpaid credit sale to any of them. OldestUnpaidSale matches invoices to debtors by exact phone
 * text, keeps the earliest qualifying time as invoices are fed in, and turns it into whole days on
 * request.
 */
#include "app/models/debtor_summary.h"

#include <algorithm>

namespace zelvanor {

DebtorSummary DebtorSummary::of(const QList<Customer> &customers)
{
    DebtorSummary summary;
    for (const Customer &customer : customers) {
        if (customer.isDebtor()) {
            summary.debtors.append(&customer);
            summary.total += customer.debt;
        }
    }
    // stable_sort keeps customers with equal debts in their original list order.
    std::stable_sort(summary.debtors.begin(), summary.debtors.end(),
                     [](const Customer *a, const Customer *b) { return a->debt > b->debt; });
    return summary;
}

OldestUnpaidSale::OldestUnpaidSale(const QList<const Customer *> &debtors)
{
    m_phones.reserve(debtors.size());
    for (const Customer *debtor : debtors)
        m_phones.insert(debtor->phone);
}

void OldestUnpaidSale::consider(const Invoice &invoice)
{
    if (!invoice.createdAt || !invoice.customerPhone || invoice.debtAmount() <= 0 ||
        !m_phones.contains(*invoice.customerPhone))
        return;
    // Local times of one offset compare without a conversion; a copy shares the data.
    if (!m_oldest || *invoice.createdAt < *m_oldest)
        m_oldest = invoice.createdAt;
}

qint64 OldestUnpaidSale::daysAt(const QDateTime &now) const
{
    constexpr qint64 kDaySeconds = 24LL * 60 * 60;
    // Integer division truncates: e.g. 47 hours apart is 169200 / 86400, which gives 1 day.
    return m_oldest ? m_oldest->secsTo(now) / kDaySeconds : 0;
}

} // namespace zelvanor
