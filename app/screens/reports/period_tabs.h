#pragma once

#include "app/screens/reports/report_period.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace zelvanor::reports {

// The four period tabs, the selected one highlighted, and the period's caption beside them
// (under them when there is no room).
class PeriodTabs : public QWidget
{
    Q_OBJECT
public:
    explicit PeriodTabs(std::function<void(ReportPeriod)> onTap, QWidget *parent = nullptr);

    void show(ReportPeriod selected, const QString &caption);
    QPushButton *tab(ReportPeriod period) const { return m_tabs[int(period)]; }
    QString caption() const;

private:
    QList<QPushButton *> m_tabs;
    QLabel *m_caption;
};

} // namespace zelvanor::reports
