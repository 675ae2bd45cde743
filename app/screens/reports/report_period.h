#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zelvanor {

// The periods of the reports screen, in the order of their tabs.
enum class ReportPeriod { today, week, month, custom };

inline constexpr ReportPeriod kReportPeriods[] = {ReportPeriod::today, ReportPeriod::week,
                                                  ReportPeriod::month, ReportPeriod::custom};

QString reportPeriodLabel(ReportPeriod period);

// The days a user picked, both included.
struct PickedDays
{
    QDate first;
    QDate last;

    friend bool operator==(const PickedDays &, const PickedDays &) = default;
};

// Local date-times; a record belongs when its time is not before start and before end.
struct ReportRange
{
    QDateTime start;
    QDateTime end;

    bool contains(const std::optional<QDateTime> &at) const
    {
        return at && *at >= start && *at < end;
    }
    friend bool operator==(const ReportRange &, const ReportRange &) = default;
};

// Local midnight of the moment's calendar day.
QDateTime dayStartOf(const QDateTime &moment);

// The period's range at `now`; custom without picked days is the month.
ReportRange reportRangeFor(ReportPeriod period, const QDateTime &now,
                           const std::optional<PickedDays> &custom);
// What the period is compared with: the month before for the month, otherwise as many hours
// just before the range's start.
ReportRange previousRangeFor(ReportPeriod period, const ReportRange &range);

// Day/month/year without leading zeros: 5/8/2026.
QString shortDateText(const QDate &date);
// The caption beside the tabs.
QString reportRangeLabel(ReportPeriod period, const ReportRange &range, bool hasCustomRange);
// "كانون الثاني" .. "كانون الأول", month 1 to 12.
QString monthName(int month);

} // namespace zelvanor
