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
    // 0 or less: as wide as the row.
    void setCardWidth(int width);
    int cardWidth() const { return m_cardWidth; }

    static int cardWidthFor(int dashboardWidth, int contentWidth);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kGap = 16;
    static constexpr int kWideCard = 250;
    static constexpr int kWideFrom = 700;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const; // the height the cards take at `width`

    QList<KpiCard *> m_cards;
    int m_cardWidth = kWideCard;
};

} // namespace zelvanor
