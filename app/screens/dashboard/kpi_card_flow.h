#pragma once

#include <QList>
#include <QWidget>

namespace zelvanor {

class KpiCard;

// One section's figure cards in a wrapping row, right to left, 16 px between cards and between
// rows. The dashboard sets the cards' width: 250 px when it is at least 700 px wide, else the
// whole content width (one card per line).
class KpiCardFlow : public QWidget
{
    Q_OBJECT
public:
    explicit KpiCardFlow(QList<KpiCard *> cards, QWidget *parent = nullptr);

    const QList<KpiCard *> &cards() const { return m_cards; }
    void setCardWidth(int width);

    static int cardWidthFor(int dashboardWidth, int contentWidth);

    static constexpr int kGap = 16;
    static constexpr int kWideCard = 250;
    static constexpr int kWideFrom = 700;

private:
    QList<KpiCard *> m_cards;
};

} // namespace zelvanor
