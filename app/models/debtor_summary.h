#pragma once

#include "app/models/customer.h"
#include "app/models/invoice.h"

#include <QDateTime>
#include <QList>
#include <QSet>

#include <optional>

namespace zelvanor {

// The customers who owe something now, largest debt first, with their total. Points into the
// customers' list, which the caller keeps unchanged while the summary is used.
struct DebtorSummary
{
    QList<const Customer *> debtors;
    double total = 0;

    static DebtorSummary of(const QList<Customer> &customers);
    qsizetype count() const { return debtors.size(); }
};

// The age of the oldest sale that left a debt to a customer who still owes: among invoices
// with a debt, a time and a customerPhone equal to a debtor's phone (exact text). Later
// payments do not change it, since an invoice's debt stays as it was at the sale.
//
//   OldestUnpaidSale oldest(summary.debtors);
//   for (const Invoice &invoice : allInvoices) oldest.consider(invoice);
//   oldest.daysAt(now);
class OldestUnpaidSale
{
public:
    explicit OldestUnpaidSale(const QList<const Customer *> &debtors);

    void consider(const Invoice &invoice);
    // Whole days (24 hours, truncated) from the oldest such sale to now; 0 without one.
    qint64 daysAt(const QDateTime &now) const;

private:
    QSet<QString> m_phones;
    std::optional<QDateTime> m_oldest;
};

} // namespace zelvanor
