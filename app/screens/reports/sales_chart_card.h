#pragma once

#include "app/screens/reports/report_card.h"

#include <QList>
#include <QString>

#include <functional>

class QPushButton;

namespace zelvanor {
class AnimatedLineChart;
}

namespace zelvanor::reports {

class BucketLabels;

// "حركة المبيعات": the revenue or profit line of the period's buckets with their labels under
// it, and the two-button toggle between them.
class SalesChartCard : public ReportCard
{
    Q_OBJECT
public:
    explicit SalesChartCard(std::function<void(bool showsProfit)> onToggle,
                            QWidget *parent = nullptr);

    // A new key (period, mode and bucket count) draws the chart anew with its animation;
    // the same key only changes the values.
    void show(const QList<double> &values, const QList<QString> &labels, bool showsProfit,
              const QString &key);

    AnimatedLineChart *chart() const { return m_chart; }
    QPushButton *revenueButton() const { return m_revenue; }
    QPushButton *profitButton() const { return m_profit; }
    const QList<QString> &labels() const;

private:
    void styleToggle(bool showsProfit);

    std::function<void(bool)> m_onToggle;
    QPushButton *m_revenue;
    QPushButton *m_profit;
    AnimatedLineChart *m_chart = nullptr;
    BucketLabels *m_labels;
    QString m_key;
};

} // namespace zelvanor::reports
