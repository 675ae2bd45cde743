/*
 * Turns a report period and the current moment into a half-open range of local date-times, the
 * range it is compared with, and the caption beside the tabs. Each range starts at a local
 * midnight. A custom period without picked days falls back to the current month.
 */
#include "app/screens/reports/report_period.h"

namespace zelvanor {

namespace {

constexpr qint64 kDaySeconds = 24 * 3600;

QDateTime monthStart(int year, int month)
{
    return QDateTime(QDate(year, month, 1), QTime(0, 0));
}

} // namespace

QString reportPeriodLabel(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::today:
        return QStringLiteral("اليوم");
    case ReportPeriod::week:
        return QStringLiteral("هذا الأسبوع");
    case ReportPeriod::month:
        return QStringLiteral("هذا الشهر");
    case ReportPeriod::custom:
        return QStringLiteral("فترة مخصصة");
    }
    return {};
}

QDateTime dayStartOf(const QDateTime &moment)
{
    // The moment is converted to local time first, so the day taken is the local calendar day.
    return QDateTime(moment.toLocalTime().date(), QTime(0, 0));
}

ReportRange reportRangeFor(ReportPeriod period, const QDateTime &now,
                           const std::optional<PickedDays> &custom)
{
    const QDateTime today = dayStartOf(now);
    switch (period) {
    case ReportPeriod::today:
        return {today, today.addSecs(kDaySeconds)};
    case ReportPeriod::week:
        // Six days back plus today, ending at the next midnight: seven days in all.
        return {today.addSecs(-6 * kDaySeconds), today.addSecs(kDaySeconds)};
    case ReportPeriod::custom:
        if (custom) {
            const QDateTime first(custom->first, QTime(0, 0));
            // The end is the midnight after the last picked day, so picking the 3rd to the 5th
            // covers three whole days.
            return {first, QDateTime(custom->last, QTime(0, 0)).addSecs(kDaySeconds)};
        }
        break;
    case ReportPeriod::month:
        break;
    }
    // The month, and custom without picked days, both reach here: from the first of this month to
    // the first of the next.
    const QDate date = today.date();
    const QDateTime start = monthStart(date.year(), date.month());
    return {start, start.addMonths(1)};
}

ReportRange previousRangeFor(ReportPeriod period, const ReportRange &range)
{
    if (period == ReportPeriod::month)
        return {range.start.addMonths(-1), range.start};
    // Other periods repeat their length in seconds just before the start. A custom period with no
    // picked days spans a calendar month, so it is compared with that many days before it, not
    // with the month before.
    const qint64 length = range.start.secsTo(range.end);
    return {range.start.addSecs(-length), range.start};
}

QString shortDateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString monthName(int month)
{
    static const QString names[] = {
        QStringLiteral("كانون الثاني"), QStringLiteral("شباط"),
        QStringLiteral("آذار"),         QStringLiteral("نيسان"),
        QStringLiteral("أيار"),         QStringLiteral("حزيران"),
        QStringLiteral("تموز"),         QStringLiteral("آب"),
        QStringLiteral("أيلول"),        QStringLiteral("تشرين الأول"),
        QStringLiteral("تشرين الثاني"), QStringLiteral("كانون الأول"),
    };
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString reportRangeLabel(ReportPeriod period, const ReportRange &range, bool hasCustomRange)
{
    const QDate first = range.start.date();
    // The end is exclusive, so stepping back one day gives the last day the range includes.
    const QDate last = range.end.addSecs(-kDaySeconds).date();
    switch (period) {
    case ReportPeriod::today:
        return shortDateText(first);
    case ReportPeriod::month:
        return monthName(first.month()) + QLatin1Char(' ') + QString::number(first.year());
    case ReportPeriod::custom:
        // Custom with no picked days shows a prompt, although its range is the month.
        if (!hasCustomRange)
            return QStringLiteral("اختر فترة مخصصة");
        break;
    case ReportPeriod::week:
        break;
    }
    return shortDateText(first) + QStringLiteral(" — ") + shortDateText(last);
}

} // namespace zelvanor
