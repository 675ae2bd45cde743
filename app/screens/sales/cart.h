#pragma once

#include "app/models/invoice.h"
#include "app/models/product.h"

#include <QList>
#include <QString>

namespace zelvanor::sales {

// The cart: one line per product, in the order the products first entered it. A line's
// quantity is never checked against the stock.
class Cart
{
public:
    // One more unit; the line takes the product's current name, price and cost.
    void add(const Product &product);
    // Minus and plus; a line that would fall to 0 or below is removed. Unknown ids are ignored.
    void changeQty(const QString &productId, qint64 delta);
    void clear() { m_lines.clear(); }

    const QList<InvoiceItem> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Units, not lines.
    qint64 itemCount() const;
    double total() const;

private:
    qsizetype indexOf(const QString &productId) const;

    QList<InvoiceItem> m_lines;
};

} // namespace zelvanor::sales
