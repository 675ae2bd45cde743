#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace zelvanor {

// One shop of the administrator's messages page: a card with a shop icon, the shop's name
// and, while it has unread messages, a rose pill with their number.
class StoreThreadRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kListPadding = 16;
    static constexpr int kRowGap = 8;
    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 14;

    explicit StoreThreadRowDelegate(QAbstractItemView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The card of a row's rectangle (the row holds the gap under it).
    static QRect cardRect(const QRect &row);
    // Where the pill of a count stands in a card (an empty rectangle for no pill).
    QRect pillRect(const QRect &card, int count) const;

private:
    QAbstractItemView *m_view;
    QFont m_nameFont;
    QFont m_pillFont;
};

} // namespace zelvanor
