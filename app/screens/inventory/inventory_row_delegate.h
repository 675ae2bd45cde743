#pragma once

#include <QStyledItemDelegate>

namespace zelvanor {

class InventoryTableView;

// Paints one entry of the inventory table: a violet category header or a product row.
class InventoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit InventoryRowDelegate(InventoryTableView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The wide layout's columns, right to left: name, category, quantity, price (22:10:8:10),
    // then the 60 px menu column. Shared with the column header row.
    static QList<QRect> wideColumns(const QRect &row);

private:
    void paintHeader(QPainter &p, const QRect &rect, const QString &label) const;
    void paintProduct(QPainter &p, const QRect &rect, int row) const;

    InventoryTableView *m_view;
};

} // namespace zelvanor
