#pragma once

#include "app/models/product.h"
#include "app/widgets/list_card.h"

#include <QList>

namespace zelvanor {

// The stock alerts: the first eight low-stock products, a line each: a rose pill "باقي N"
// (stronger when nothing or less is left) and the name, cut when too long. Without any:
// "كل شي متوفر بالمخزون". Rises in after 240 ms.
class LowStockCard : public ListCard
{
    Q_OBJECT
public:
    explicit LowStockCard(QWidget *parent = nullptr);

    void setProducts(const QList<const Product *> &lowStock);

    static constexpr qsizetype kShown = 8;
    // The pills' texts and the names, line by line.
    QStringList shownLines() const { return m_lines; }

private:
    QStringList m_lines;
    bool m_filled = false;
};

} // namespace zelvanor
