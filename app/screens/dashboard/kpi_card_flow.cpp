/*
 * Places the given cards in a top-aligned, right-to-left FlowLayout and gives every card one fixed
 * width. Cards start at the wide width until the dashboard calls setCardWidth with the result of
 * cardWidthFor.
 */
#include "app/screens/dashboard/kpi_card_flow.h"

#include "app/widgets/flow_layout.h"
#include "app/widgets/kpi_card.h"

namespace zelvanor {

KpiCardFlow::KpiCardFlow(QList<KpiCard *> cards, QWidget *parent)
    : QWidget(parent), m_cards(std::move(cards))
{
    setLayoutDirection(Qt::RightToLeft);
    auto *flow = new FlowLayout(kGap, this);
    flow->setItemsAtTop(true);
    for (KpiCard *card : std::as_const(m_cards))
        flow->addWidget(card);
    setCardWidth(kWideCard);
}

int KpiCardFlow::cardWidthFor(int dashboardWidth, int contentWidth)
{
    // At exactly kWideFrom the wide width applies.
    return dashboardWidth >= kWideFrom ? kWideCard : contentWidth;
}

void KpiCardFlow::setCardWidth(int width)
{
    for (KpiCard *card : std::as_const(m_cards))
        card->setFixedWidth(width);
}

} // namespace zelvanor
