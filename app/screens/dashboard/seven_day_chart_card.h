#pragma once

#include "app/widgets/titled_card.h"

#include <QList>

namespace zelvanor {

class AnimatedLineChart;

// "حركة المبيعات - آخر 7 أيام": the seven days' sales as a teal line, 180 px high. Rises in
// after 280 ms.
class SevenDayChartCard : public TitledCard
{
    Q_OBJECT
public:
    explicit SevenDayChartCard(QWidget *parent = nullptr);

    void setDays(const QList<double> &sevenDays);
    AnimatedLineChart *chart() const { return m_chart; }

private:
    AnimatedLineChart *m_chart;
};

} // namespace zelvanor
