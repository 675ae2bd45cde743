#pragma once

#include <QStyledItemDelegate>

namespace zelvanor {

class DebtorListView;
struct Customer;

// Paints a debtor's row. Wide, right to left: the letter badge, the name over the phone, the
// debt in red over "المبلغ المستحق", then "إرسال رسالة" (with a phone) and "تسديد دفعة".
// Compact: badge, name, phone and debt on a first line; the chat button (with a phone) and
// "تسديد دفعة" across a second.
class DebtorRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DebtorRowDelegate(DebtorListView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    static QRect payButtonRect(const QRect &row, bool compact);
    static QRect reminderButtonRect(const QRect &row, bool compact);

private:
    void paintWide(QPainter &p, const QRect &row, const Customer &debtor) const;
    void paintCompact(QPainter &p, const QRect &row, const Customer &debtor) const;
    void paintBadge(QPainter &p, const QRect &badge, const Customer &debtor) const;
    void paintNameAndPhone(QPainter &p, const QRect &box, const Customer &debtor) const;
    void paintButton(QPainter &p, const QRect &box, const QString &text, bool filled,
                     bool chatIcon) const;

    DebtorListView *m_view;
};

} // namespace zelvanor
