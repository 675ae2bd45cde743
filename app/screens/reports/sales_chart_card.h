#pragma once

#include "app/widgets/line_chart_card.h"

#include <QList>
#include <QString>

#include <functional>

class QPushButton;

namespace zelvanor::reports {

// "حركة المبيعات": the revenue or profit line of the period's buckets with their labels under
// it, and the two-button toggle between them.
class SalesChartCard : public LineChartCard
{
    Q_OBJECT
public:
    explicit SalesChartCard(std::function<void(bool showsProfit)> onToggle,
                            QWidget *parent = nullptr);

    // A new key (period, mode and bucket count) draws the chart anew with its animation;
    // the same key only changes the values.
    void show(const QList<double> &values, const QList<QString> &labels, bool showsProfit,
              const QString &key);

    QPushButton *revenueButton() const { return m_revenue; }
    QPushButton *profitButton() const { return m_profit; }
    const QList<QString> &labels() const { return pointLabels(); }

private:
    void styleToggle(bool showsProfit);

    std::function<void(bool)> m_onToggle;
    QPushButton *m_revenue;
    QPushButton *m_profit;
};

} // namespace zelvanor::reports
