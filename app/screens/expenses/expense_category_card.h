#pragma once

#include "app/widgets/surface_card.h"

#include <QList>

class QLabel;

namespace zelvanor {

class MultiDonut;
struct ExpenseFigures;

// "توزيع المصروفات حسب التصنيف": the donut of the month's category sums and a legend row per
// category with its share of the month.
class ExpenseCategoryCard : public SurfaceCard
{
    Q_OBJECT
public:
    explicit ExpenseCategoryCard(QWidget *parent = nullptr);

    void setFigures(const ExpenseFigures &figures);
    MultiDonut *donut() const { return m_donut; }
    // The share texts in the categories' order ("40%").
    QStringList shareTexts() const;

private:
    MultiDonut *m_donut;
    QList<QLabel *> m_shares;
};

} // namespace zelvanor
