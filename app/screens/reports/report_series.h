#pragma once

#include "app/models/invoice.h"
#include "app/screens/reports/report_period.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zelvanor {

// The sales chart's buckets: each bucket's start followed by the range's end, and per bucket
// its label and its sums.
struct ReportSeries
{
    QList<QDateTime> boundaries;
    QList<QString> labels;
    QList<double> revenue;
    QList<double> profit;

    qsizetype size() const { return labels.size(); }
};

// Today in seven 4-hour steps (the seventh starting at the end, so always empty), the week by
// day, longer ranges in at most 12, 8 or 10 buckets of whole days.
ReportSeries buildReportSeries(const QList<Invoice> &invoices, ReportPeriod period,
                               const ReportRange &range);

// The hour modulo 12 (0 reads 12) and "ص" or "م": 16:00 reads "4م".
QString hourLabel(const QDateTime &at);

} // namespace zelvanor
