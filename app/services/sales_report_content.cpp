/*
 * Turns invoices into the text cells of the PDF report's table, with one shared header row. The
 * PDF painter calls these for the header on every page and for each invoice row.
 */
#include "app/services/sales_report_content.h"

#include "app/widgets/date_text.h"
#include "app/widgets/number_text.h"

#include <QStringList>

#include <algorithm>

namespace zelvanor {

const ReportTableRow &reportTableHeader()
{
    // A function-local static, built once on first use and returned by reference to every caller.
    static const ReportTableRow header{
        QStringLiteral("التاريخ"),    QStringLiteral("الزبون"),   QStringLiteral("عدد القطع"),
        QStringLiteral("نوع المنتج"), QStringLiteral("الاجمالي"), QStringLiteral("المستلم"),
        QStringLiteral("الباقي"),     QStringLiteral("الدين"),
    };
    return header;
}

QString reportDateText(const std::optional<QDateTime> &at)
{
    // Converted to local time before the date is taken, so the printed day is the machine's local
    // day rather than the stored time zone's.
    return at ? isoDateText(at->toLocalTime().date()) : QStringLiteral("—");
}

ReportTableRow reportTableRow(const Invoice &invoice)
{
    qint64 pieces = 0;
    QStringList names;
    names.reserve(invoice.items.size());
    for (const InvoiceItem &item : invoice.items) {
        pieces += item.qty;
        names.append(item.name);
    }
    // Clamped at zero: a total of 100 with 120 paid gives max(-20, 0) = 0, never a negative rest.
    const QString rest = wholeNumberText(std::max(invoice.total - invoice.paidAmount, 0.0));
    return {
        reportDateText(invoice.createdAt),
        invoice.customerName.value_or(QStringLiteral("—")),
        QString::number(pieces),
        names.join(QStringLiteral("، ")),
        wholeNumberText(invoice.total),
        wholeNumberText(invoice.paidAmount),
        rest,
        rest,
    };
}

} // namespace zelvanor
