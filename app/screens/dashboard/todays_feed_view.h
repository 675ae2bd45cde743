#pragma once

#include "app/screens/dashboard/todays_feed_model.h"
#include "app/widgets/rising_list_view.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

namespace zelvanor {

class FeedRowDelegate;

// Today's feed as one list that paints only the rows on screen and is as tall as all of them
// (the dashboard's column scrolls, not the list). A tap on a sale's line opens its lines under
// it (fading in over 280 ms, the arrow turning half a turn over 250 ms) or closes them; a tap on
// a debt payment, which shrinks slightly while pressed, asks for its details. Row i enters
// min(i, 8) x 30 ms after it joins the feed; rows already shown keep their state when a new
// delivery puts others above them.
class TodaysFeedView : public RisingListView
{
    Q_OBJECT
public:
    explicit TodaysFeedView(QWidget *parent = nullptr);

    void setFigures(const DashboardFigures &figures);
    const TodaysFeedModel &feed() const { return m_model; }

    // A sale's row: open or close its lines.
    void toggle(int row);
    // While open, and while its lines fade out after closing.
    bool detailsShown(int row) const;
    qreal detailsOpacity(int row) const;
    qreal chevronAngle(int row) const;
    qreal pressScale(int row) const;
    // The row's line, the part a tap acts on, in viewport coordinates.
    QRect lineRect(int row) const;
    int contentHeight() const;

    static int riseDelayOf(qsizetype position);

    static constexpr int kFadeMs = 280;
    static constexpr int kTurnMs = 250;
    static constexpr int kPressMs = 120;

signals:
    void paymentTapped(int row);

protected:
    qint64 entranceKey(int row) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The list never scrolls itself: the wheel goes on to the dashboard's column.
    void wheelEvent(QWheelEvent *event) override;

private:
    // A value moving from one end to the other over a time, from a moment on the view's clock.
    struct Motion
    {
        qint64 startMs = 0;
        qreal from = 0, to = 0;
        int durationMs = 1;
        qreal at(qint64 nowMs) const;
        bool done(qint64 nowMs) const { return nowMs - startMs >= durationMs; }
    };

    void step();
    void relayout();
    void press(quint64 id);
    quint64 idAt(int row) const { return m_model.row(row).id; }

    TodaysFeedModel m_model;
    FeedRowDelegate *m_delegate;
    QElapsedTimer m_clock;
    QTimer m_tick;
    QHash<quint64, Motion> m_fade; // opacity of a row's lines while it changes
    QHash<quint64, Motion> m_turn; // the arrow's angle while it turns
    quint64 m_pressedId = 0;
    Motion m_press;
    quint64 m_pressTarget = 0; // the row the press motion belongs to
};

} // namespace zelvanor
