#pragma once

#include "app/models/top_products.h"
#include "app/widgets/list_card.h"

namespace zelvanor {

// The best sellers as a card: "حسب الإيراد" at the end of the title line, then a line per entry
// (at most five): its rank in a small badge, the name over a thin bar filled from the start side
// by the entry's share of the scale, and the revenue at the end. The first line's badge and bar
// are violet, the others grey and teal. Without entries the card shows `emptyText`. Rises in
// after 180 ms.
class BestSellersCard : public ListCard
{
    Q_OBJECT
public:
    BestSellersCard(const QString &title, const QString &emptyText, QWidget *parent = nullptr);

    void setEntries(const QList<TopProducts::Entry> &entries, double scale);

    // What the lines show, for tests: name, revenue text and bar fraction per line.
    struct Line
    {
        QString name;
        QString revenue;
        double fraction;
    };
    QList<Line> lines() const { return m_lines; }

private:
    QList<Line> m_lines;
};

} // namespace zelvanor
