/*
 * Splits a report range into the sales chart's buckets and adds each invoice's total and realised
 * profit to the bucket holding its creation time. addStarts chooses ascending bucket starts and
 * labels by period. buildReportSeries appends the range end as the closing boundary and places
 * each invoice by binary search.
 */
#include "app/screens/reports/report_series.h"

#include "app/widgets/date_text.h"

#include <algorithm>

namespace zelvanor {

namespace {

constexpr qint64 kDaySeconds = 24 * 3600;

QString weekdayName(const QDate &date)
{
    static const QString names[] = {
        QStringLiteral("اثنين"), QStringLiteral("ثلاثاء"), QStringLiteral("أربعاء"),
        QStringLiteral("خميس"),  QStringLiteral("جمعة"),   QStringLiteral("سبت"),
        QStringLiteral("أحد"),
    };
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so the table starts on Monday.
    return names[date.dayOfWeek() - 1];
}

void addDayBuckets(ReportSeries &series, const ReportRange &range)
{
    // Whole days in the range, at least 1, so nominal and the step below are never zero.
    const qint64 days = std::clamp<qint64>(range.start.secsTo(range.end) / kDaySeconds, 1, 999999);
    const qint64 nominal = days <= 12 ? days : days <= 40 ? 8 : 10;
    // Rounding up makes the buckets cover every day. For a 31-day month, nominal is 8 and the step
    // is (31 + 7) / 8 = 4. The starts fall on days 1, 5, …, 29: eight buckets, the last only three
    // days long.
    const qint64 step = (days + nominal - 1) / nominal;
    for (QDateTime at = range.start; at < range.end; at = at.addSecs(step * kDaySeconds)) {
        const QDate date = at.date();
        series.boundaries.append(at);
        // Up to 12 days the label is the day alone; longer ranges show day/month.
        series.labels.append(days <= 12
                                 ? QString::number(date.day())
                                 : QStringLiteral("%1/%2").arg(date.day()).arg(date.month()));
    }
}

void addStarts(ReportSeries &series, ReportPeriod period, const ReportRange &range)
{
    switch (period) {
    case ReportPeriod::today:
        // Seven starts four hours apart from midnight. The seventh equals the range's end, so its
        // bucket is empty.
        for (int i = 0; i <= 6; ++i) {
            const QDateTime at = range.start.addSecs(qint64(i) * 4 * 3600);
            series.boundaries.append(at);
            series.labels.append(hourLabel(at));
        }
        return;
    case ReportPeriod::week:
        for (int i = 0; i < 7; ++i) {
            const QDateTime at = range.start.addSecs(qint64(i) * kDaySeconds);
            series.boundaries.append(at);
            series.labels.append(weekdayName(at.date()));
        }
        return;
    case ReportPeriod::month:
    case ReportPeriod::custom:
        addDayBuckets(series, range);
        return;
    }
}

} // namespace

QString hourLabel(const QDateTime &at)
{
    const int hour = at.time().hour();
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(shown) + halfDayMark(hour);
}

ReportSeries buildReportSeries(const QList<Invoice> &invoices, ReportPeriod period,
                               const ReportRange &range)
{
    ReportSeries series;
    addStarts(series, period, range);
    const qsizetype n = series.labels.size();
    series.boundaries.append(range.end);
    series.revenue.fill(0.0, n);
    series.profit.fill(0.0, n);
    for (const Invoice &invoice : invoices) {
        if (!invoice.createdAt)
            continue;
        // The last boundary not after the time; the bucket holds it when it ends after it.
        const auto after = std::upper_bound(series.boundaries.cbegin(), series.boundaries.cend(),
                                            *invoice.createdAt);
        // The last boundary not after the time. A time before the first start gives -1 and a time
        // at or after the end gives n; both are skipped.
        const qsizetype bucket = (after - series.boundaries.cbegin()) - 1;
        if (bucket < 0 || bucket >= n || !(*invoice.createdAt < series.boundaries[bucket + 1]))
            continue;
        series.revenue[bucket] += invoice.total;
        series.profit[bucket] += invoice.realizedProfit();
    }
    return series;
}

} // namespace zelvanor
