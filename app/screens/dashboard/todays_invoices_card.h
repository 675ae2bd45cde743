#pragma once

#include "app/screens/dashboard/dashboard_figures.h"
#include "app/widgets/titled_card.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QStackedWidget;
class QVBoxLayout;

namespace zelvanor {

// Today's feed: every sale (an expandable row) and debt payment (a row that opens its details)
// of today, newest first. Row i rises in after min(i, 8) x 30 ms when it first shows; a row
// already shown keeps its place in the feed and its open or closed state when new figures
// arrive. Without any: "ما أكو فواتير اليوم لحد الآن". The card rises in after 320 ms.
class TodaysInvoicesCard : public TitledCard
{
    Q_OBJECT
public:
    explicit TodaysInvoicesCard(QWidget *parent = nullptr);

    void setFeed(const DashboardFigures &figures);

    // The rows in order (InvoiceExpandRow or PaymentRow).
    QList<QWidget *> rows() const;
    bool showsEmptyText() const;

    static int riseDelayOf(qsizetype position);

private:
    QStackedWidget *m_stack;
    QWidget *m_list;
    QVBoxLayout *m_rows;
    QHash<QString, QPointer<QWidget>> m_byKey;
    QList<QPointer<QWidget>> m_order;
};

} // namespace zelvanor
