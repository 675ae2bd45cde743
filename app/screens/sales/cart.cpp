/*
 * Keeps the sale's lines, one per product id, located by a linear scan in indexOf(). add() and
 * changeQty() are the only ways a line appears, grows, shrinks or goes, and each new product is
 * appended at the end.
 */
#include "app/screens/sales/cart.h"

namespace zelvanor::sales {

void Cart::add(const Product &product)
{
    InvoiceItem line;
    line.productId = product.id;
    line.name = product.name;
    line.price = product.price;
    line.cost = product.cost;
    line.qty = 1;
    const qsizetype at = indexOf(product.id);
    if (at < 0) {
        m_lines.append(line);
        return;
    }
    // An existing line is replaced whole, so re-adding a product after a price change reprices all
    // of its units. For example, 2 units followed by one add at a new price gives 3 units at the
    // new price.
    line.qty = m_lines[at].qty + 1;
    m_lines[at] = line;
}

void Cart::changeQty(const QString &productId, qint64 delta)
{
    const qsizetype at = indexOf(productId);
    if (at < 0)
        return;
    const qint64 qty = m_lines[at].qty + delta;
    // A quantity of 1 with delta -1 gives 0 and removes the line. Any larger negative delta
    // removes it too.
    if (qty <= 0)
        m_lines.removeAt(at);
    else
        m_lines[at].qty = qty;
}

qint64 Cart::itemCount() const
{
    qint64 units = 0;
    for (const InvoiceItem &line : m_lines)
        units += line.qty;
    return units;
}

double Cart::total() const
{
    double sum = 0;
    for (const InvoiceItem &line : m_lines)
        sum += line.price * static_cast<double>(line.qty);
    return sum;
}

qsizetype Cart::indexOf(const QString &productId) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].productId == productId)
            return i;
    }
    return -1;
}

} // namespace zelvanor::sales
