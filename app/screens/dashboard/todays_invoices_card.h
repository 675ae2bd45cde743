#pragma once

#include "app/screens/dashboard/dashboard_figures.h"
#include "app/widgets/titled_card.h"

class QStackedWidget;

namespace zelvanor {

class TodaysFeedView;

// Today's feed: every sale (a row that opens its lines) and debt payment (a row that opens its
// details with the customer's credit sales) of today, newest first. Without any: "ما أكو فواتير
// اليوم لحد الآن". The card rises in after 320 ms.
class TodaysInvoicesCard : public TitledCard
{
    Q_OBJECT
public:
    explicit TodaysInvoicesCard(QWidget *parent = nullptr);

    void setFeed(const DashboardFigures &figures);

    TodaysFeedView *view() const { return m_view; }
    bool showsEmptyText() const;

private:
    QStackedWidget *m_stack;
    TodaysFeedView *m_view;
};

} // namespace zelvanor
