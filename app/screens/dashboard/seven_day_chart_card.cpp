/*
 * A titled card holding a line chart of seven values that start at zero. setDays passes values on
 * only when they differ from what the chart holds, so a repeated delivery leaves the chart
 * untouched. The theme is read from the parent, since the card does not exist yet in the
 * initializer list.
 */
#include "app/screens/dashboard/seven_day_chart_card.h"

#include "app/screens/dashboard/dashboard_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/animated_line_chart.h"
#include "app/widgets/rise_in.h"

#include <QBoxLayout>

namespace zelvanor {

SevenDayChartCard::SevenDayChartCard(QWidget *parent)
    : TitledCard(dashboardIcon(DashboardIcon::trending, AppTheme::of(parent).accent),
                 QStringLiteral("حركة المبيعات - آخر 7 أيام"), {}, parent),
      m_chart(new AnimatedLineChart(QList<double>(7, 0.0), AppTheme::of(parent).success, 180))
{
    body()->addStretch(1);
    body()->addWidget(m_chart);
    new RiseIn(this, 280, 400);
}

void SevenDayChartCard::setDays(const QList<double> &sevenDays)
{
    if (sevenDays != m_chart->values())
        m_chart->setValues(sevenDays);
}

} // namespace zelvanor
