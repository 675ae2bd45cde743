#pragma once

#include "app/models/invoice.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zelvanor {

// What the PDF sales report prints: the header block and one table row per invoice.
struct SalesReportContent
{
    QString storeName;
    QString caption;
    double revenue = 0;
    double newCredit = 0;
    double profit = 0;
    QList<Invoice> invoices; // in the order to print, newest first
};

inline constexpr int kReportColumns = 8;
using ReportTableRow = std::array<QString, kReportColumns>;

// The table's columns, from the right edge of the page to the left.
const ReportTableRow &reportTableHeader();
// An invoice's cells in the same order: date, customer ("—" without one), pieces, the lines'
// names joined by "، ", total, paid, and twice the unpaid rest (never below 0).
ReportTableRow reportTableRow(const Invoice &invoice);
// Year-MM-dd of the local date; "—" without a date.
QString reportDateText(const std::optional<QDateTime> &at);

} // namespace zelvanor
