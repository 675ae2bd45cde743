/*
 * Formats optional local times for the dashboard through the shared clock and ISO date formatters;
 * a missing time gives an empty clock text or a dash.
 */
#include "app/screens/dashboard/dashboard_time_text.h"

#include "app/widgets/date_text.h"

namespace zelvanor {

QString dashboardTimeText(const std::optional<QDateTime> &time)
{
    return time ? clockText12(time->time()) : QString();
}

QString dashboardDateText(const QDateTime &time)
{
    return isoDateText(time.date());
}

QString dashboardDateTimeText(const std::optional<QDateTime> &time)
{
    if (!time)
        return QStringLiteral("—");
    return dashboardDateText(*time) + QStringLiteral(" · ") + dashboardTimeText(time);
}

} // namespace zelvanor
