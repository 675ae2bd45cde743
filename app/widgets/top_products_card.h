#pragma once

#include "app/models/top_products.h"
#include "app/widgets/list_card.h"

#include <QFont>

namespace zelvanor {

// The best sellers as a card: "حسب الإيراد" at the end of the title line, then a line per entry
// (at most five): its rank in a small badge, the name over a thin bar filled from the start side
// by the entry's share of the scale, and the revenue at the end. The first line's badge and bar
// are violet, the others grey and teal. Without entries the card shows `emptyText`. Rises in
// after 180 ms.
//
//   auto *card = new TopProductsCard(QStringLiteral("أكثر المنتجات مبيعاً"), emptyText, look);
//   card->setEntries(top.entries(), TopProducts::scaleOf(entries));
class TopProductsCard : public ListCard
{
    Q_OBJECT
public:
    // What differs between the screens that show the card.
    struct Sizes
    {
        int lineGap = 12; // between the badge, the name and the revenue
        QFont::Weight nameWeight = QFont::DemiBold;
        int emptyHeight = 60;
    };

    TopProductsCard(const QString &title, const QString &emptyText, QWidget *parent = nullptr);
    TopProductsCard(const QString &title, const QString &emptyText, const Look &look,
                    const Sizes &sizes, QWidget *parent = nullptr);

    void setEntries(const QList<TopProducts::Entry> &entries, double scale);

    // Each shown line's texts as drawn: rank, name and revenue.
    QList<QStringList> rowTexts() const { return m_rowTexts; }

private:
    Sizes m_sizes;
    QList<QStringList> m_rowTexts;
};

} // namespace zelvanor
