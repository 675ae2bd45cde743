#pragma once

#include "app/screens/dashboard/todays_feed_model.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

namespace zelvanor {

class TodaysFeedView;

// Paints a row of today's feed, right to left. A sale: its time in a narrow column, the
// customer's violet letter tile, the name over the phone and the number of lines, the pill
// ("نقد" teal or "دين" rose), the total and an arrow that turns while the row is open; under an
// open row, its lines in a box that fades in. A debt payment: its time, a teal tile with a tick,
// the name over "تسديد دين", the teal pill "تسديد", the amount in teal and an information icon.
class FeedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FeedRowDelegate(TodaysFeedView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The line's height; the lines box's height for `lines` lines.
    int lineHeight() const { return m_lineHeight; }
    int detailsHeight(qsizetype lines) const;
    // The height of a row, with its open lines (when shown) and the gap under it.
    int rowHeight(const TodaysFeedModel::Row &row, bool detailsShown, bool last) const;

    static constexpr int kRowGap = 4;
    static constexpr int kTimeWidth = 62;
    static constexpr int kTile = 34;
    static constexpr int kGap = 12;
    static constexpr int kLinePadding = 8;
    static constexpr int kDetailsGap = 6;

private:
    struct Fonts
    {
        QFont time, name, subline, pill, amount, detail;
    };

    void paintLine(QPainter &p, const QRect &line, const TodaysFeedModel::Row &row,
                   qreal chevronAngle) const;
    void paintDetails(QPainter &p, const QRect &box, const Invoice &invoice) const;
    int paintPill(QPainter &p, int left, const QRect &line, const TodaysFeedModel::Row &row) const;

    TodaysFeedView *m_view;
    Fonts m_fonts;
    int m_nameHeight;
    int m_sublineHeight;
    int m_lineHeight;
    int m_detailLine;
    QHash<QString, QSize> m_pills; // by text: as big as the pill labels elsewhere
    QIcon m_tick, m_info, m_chevron;
};

} // namespace zelvanor
