#pragma once

#include "app/screens/shell/navigation.h"

#include <QList>
#include <QString>

namespace zelvanor {

class DashboardFigures;
class KpiCard;
class KpiCardFlow;

// The dashboard's twelve figure cards in their three sections: the quick look (1 to 7), the
// stock (8, 9) and the accounts (10 to 12). Each card leads to the section of its records; the
// daily profit is locked for an employee and leads nowhere then.
class DashboardKpiCards
{
public:
    DashboardKpiCards(bool isManager, OnNavigate onNavigate);

    // The new figures, shown at once once the cards have counted up.
    void show(const DashboardFigures &figures);

    KpiCardFlow *quickLook() const { return m_quickLook; }
    KpiCardFlow *stock() const { return m_stock; }
    KpiCardFlow *accounts() const { return m_accounts; }
    // All twelve, in the table's order.
    QList<KpiCard *> cards() const;
    // The section each card's tap opens, in the same order (empty for a locked card).
    QList<QString> targets() const { return m_targets; }

private:
    struct Spec;
    KpiCard *card(const Spec &spec);

    bool m_isManager;
    OnNavigate m_onNavigate;
    QList<QString> m_targets;
    QList<KpiCard *> m_all;
    KpiCardFlow *m_quickLook;
    KpiCardFlow *m_stock;
    KpiCardFlow *m_accounts;
};

} // namespace zelvanor
