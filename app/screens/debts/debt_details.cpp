/*
 * Orders a debtor's credit invoices by creation time and builds the debt details dialog's texts
 * from an invoice: its date and time in local time, and its item lines.
 */
#include "app/screens/debts/debt_details.h"

#include "app/widgets/date_text.h"

#include <QStringList>

#include <algorithm>

namespace zelvanor::debtdetails {

QList<Invoice> oldestFirst(QList<Invoice> invoices)
{
    std::stable_sort(invoices.begin(), invoices.end(), [](const Invoice &a, const Invoice &b) {
        // An undated invoice sorts before a dated one, and two undated ones compare equal, so
        // stable_sort keeps their given order among themselves.
        if (!a.createdAt || !b.createdAt)
            return !a.createdAt && b.createdAt;
        return *a.createdAt < *b.createdAt;
    });
    return invoices;
}

QString fmtDateTime(const std::optional<QDateTime> &time)
{
    if (!time)
        return QStringLiteral("-");
    const QDateTime local = time->toLocalTime();
    return isoDateText(local.date()) + QStringLiteral(" - ") + clockText12(local.time());
}

QString linesText(const Invoice &invoice)
{
    QStringList lines;
    lines.reserve(invoice.items.size());
    for (const InvoiceItem &item : invoice.items)
        lines.append(item.name + QStringLiteral(" × ") + QString::number(item.qty));
    return lines.join(QStringLiteral("، "));
}

} // namespace zelvanor::debtdetails
