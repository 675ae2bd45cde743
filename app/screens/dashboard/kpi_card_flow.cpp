#include "app/screens/dashboard/kpi_card_flow.h"

#include "app/widgets/kpi_card.h"

#include <QResizeEvent>

#include <algorithm>

namespace zelvanor {

KpiCardFlow::KpiCardFlow(QList<KpiCard *> cards, QWidget *parent)
    : QWidget(parent), m_cards(std::move(cards))
{
    setLayoutDirection(Qt::RightToLeft);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (KpiCard *card : std::as_const(m_cards))
        card->setParent(this);
}

int KpiCardFlow::cardWidthFor(int dashboardWidth, int contentWidth)
{
    return dashboardWidth >= kWideFrom ? kWideCard : contentWidth;
}

void KpiCardFlow::setCardWidth(int width)
{
    if (width == m_cardWidth)
        return;
    m_cardWidth = width;
    updateGeometry();
    place(this->width(), true);
}

int KpiCardFlow::place(int width, bool apply) const
{
    const int cardWidth = m_cardWidth > 0 ? std::min(m_cardWidth, width) : width;
    int x = 0; // from the right edge
    int y = 0;
    int rowHeight = 0;
    for (KpiCard *card : m_cards) {
        const int h = card->sizeHint().height();
        if (x > 0 && x + cardWidth > width) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (apply)
            card->setGeometry(width - x - cardWidth, y, cardWidth, h);
        x += cardWidth + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    return y + rowHeight;
}

int KpiCardFlow::heightForWidth(int width) const
{
    return place(width, false);
}

QSize KpiCardFlow::sizeHint() const
{
    return {kWideCard, heightForWidth(std::max(width(), kWideCard))};
}

QSize KpiCardFlow::minimumSizeHint() const
{
    return {0, 0};
}

void KpiCardFlow::resizeEvent(QResizeEvent *event)
{
    place(event->size().width(), true);
}

} // namespace zelvanor
