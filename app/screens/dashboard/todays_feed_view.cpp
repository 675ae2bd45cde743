/*
 * Shows the feed's rows with its own model and delegate, and drives every animation from one 16 ms
 * timer reading a single elapsed clock. The fade and arrow motions are stored by row id, not
 * position, so they follow a row when a delivery moves it. The view's height is fixed to the sum
 * of the delegate's row heights and is recomputed after each delivery, each toggle and each
 * finished fade-out. step() drops finished motions and stops the timer once nothing moves. Only
 * one row scales under a press at a time, tracked by m_press and m_pressTarget.
 */
#include "app/screens/dashboard/todays_feed_view.h"

#include "app/screens/dashboard/feed_row_delegate.h"
#include "app/widgets/tap_scale.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace zelvanor {

// Linear, with t clamped to 0..1. E.g. start 1000, duration 280, from 0 to 1: at 1140 the value is
// 0.5; before the start it is from and after the end it is to.
qreal TodaysFeedView::Motion::at(qint64 nowMs) const
{
    const qreal t = std::clamp(qreal(nowMs - startMs) / durationMs, 0.0, 1.0);
    return from + (to - from) * t;
}

// The view stays 0 high until the first setFigures gives it rows.
TodaysFeedView::TodaysFeedView(QWidget *parent)
    : RisingListView([](int row) { return riseDelayOf(row); }, parent),
      m_delegate(new FeedRowDelegate(this))
{
    setUniformItemSizes(false);
    setHoverEnabled(false);
    setResizeMode(QListView::Adjust);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setCursor(Qt::PointingHandCursor);
    setModel(&m_model);
    setItemDelegate(m_delegate);
    m_clock.start();
    // 16 ms is about 60 frames a second. The timer runs only while something moves.
    m_tick.setInterval(16);
    connect(&m_tick, &QTimer::timeout, this, &TodaysFeedView::step);
    setFixedHeight(0);
}

// E.g. row 3 waits 90 ms, and row 8 and every row after it wait 240 ms.
int TodaysFeedView::riseDelayOf(qsizetype position)
{
    return int(std::min<qsizetype>(position, 8)) * 30;
}

void TodaysFeedView::setFigures(const DashboardFigures &figures)
{
    m_model.setFigures(figures);
    // A row enters when it joins the feed, whether or not it is on screen yet.
    for (int row = 0; row < m_model.rowCount(); ++row)
        entranceProgress(row);
    relayout();
}

// Keyed by row id, so a row already shown keeps its entrance when newer rows are added above it.
qint64 TodaysFeedView::entranceKey(int row) const
{
    return qint64(idAt(row));
}

int TodaysFeedView::contentHeight() const
{
    // The last row is flagged so the delegate can size it differently.
    int height = 0;
    const int n = m_model.rowCount();
    for (int row = 0; row < n; ++row)
        height += m_delegate->rowHeight(m_model.row(row), detailsShown(row), row == n - 1);
    return height;
}

void TodaysFeedView::relayout()
{
    // Layout comes first so row rectangles are current; then the height follows the rows.
    doItemsLayout();
    setFixedHeight(contentHeight());
    viewport()->update();
}

bool TodaysFeedView::detailsShown(int row) const
{
    // Also true while lines fade in, since any running fade counts.
    return m_model.row(row).expanded || m_fade.contains(idAt(row));
}

qreal TodaysFeedView::detailsOpacity(int row) const
{
    // During a fade this is the running value; otherwise 1 when open and 0 when closed.
    const auto fade = m_fade.constFind(idAt(row));
    if (fade != m_fade.cend())
        return fade->at(m_clock.elapsed());
    return m_model.row(row).expanded ? 1.0 : 0.0;
}

// 0° closed and 180° open; while turning, OutCubic eases the turn.
qreal TodaysFeedView::chevronAngle(int row) const
{
    const auto turn = m_turn.constFind(idAt(row));
    if (turn == m_turn.cend())
        return m_model.row(row).expanded ? 180.0 : 0.0;
    static const QEasingCurve outCubic(QEasingCurve::OutCubic);
    const qreal t =
        std::clamp(qreal(m_clock.elapsed() - turn->startMs) / turn->durationMs, 0.0, 1.0);
    return turn->from + (turn->to - turn->from) * outCubic.valueForProgress(t);
}

qreal TodaysFeedView::pressScale(int row) const
{
    // Only the row the press belongs to scales; 0 means no such row.
    if (m_pressTarget == 0 || idAt(row) != m_pressTarget)
        return 1.0;
    return m_press.at(m_clock.elapsed());
}

// Each motion starts from the current angle and opacity, so a second tap mid-motion reverses
// smoothly. E.g. tapping again at opacity 0.5 fades from 0.5 to 0 over the full 280 ms. Opening
// adds height at once; on closing the running fade keeps detailsShown true, so the height shrinks
// only when step() ends that fade.
void TodaysFeedView::toggle(int row)
{
    const bool open = !m_model.row(row).expanded;
    const quint64 id = idAt(row);
    const qint64 now = m_clock.elapsed();
    m_turn.insert(id, {now, chevronAngle(row), open ? 180.0 : 0.0, kTurnMs});
    m_fade.insert(id, {now, detailsOpacity(row), open ? 1.0 : 0.0, kFadeMs});
    m_model.setExpanded(row, open);
    relayout();
    m_tick.start();
}

// Moves the running motions on; a closed row's lines leave once they have faded out.
void TodaysFeedView::step()
{
    // Only a finished fade to 0 removes lines and changes the height; a finished fade-in does not.
    const qint64 now = m_clock.elapsed();
    bool heightChanged = false;
    for (auto it = m_fade.begin(); it != m_fade.end();) {
        if (it->done(now)) {
            heightChanged = heightChanged || it->to == 0;
            it = m_fade.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_turn.begin(); it != m_turn.end();)
        it = it->done(now) ? m_turn.erase(it) : std::next(it);
    // The press target is cleared only after the release and after the scale has returned to 1.
    if (m_pressTarget != 0 && m_pressedId == 0 && m_press.done(now))
        m_pressTarget = 0;
    if (heightChanged)
        relayout();
    else
        viewport()->update();
    // The timer stops only when no fade, turn or press scale is still running.
    if (m_fade.isEmpty() && m_turn.isEmpty() && (m_pressTarget == 0 || m_press.done(now)))
        m_tick.stop();
}

// Only the top line of the row, lineHeight tall, so taps on an open sale's detail lines do
// nothing.
QRect TodaysFeedView::lineRect(int row) const
{
    const QRect rect = visualRect(m_model.index(row));
    return {rect.left(), rect.top(), rect.width(), m_delegate->lineHeight()};
}

// id 0 is a release and scales back to 1. Starting from the running scale lets a quick press and
// release blend. m_pressTarget is kept on release so that row can scale back.
void TodaysFeedView::press(quint64 id)
{
    const qint64 now = m_clock.elapsed();
    const qreal from = m_pressTarget == 0 ? 1.0 : m_press.at(now);
    m_pressedId = id;
    if (id != 0)
        m_pressTarget = id;
    m_press = {now, from, id != 0 ? TapScale::kPressedScale : 1.0, kPressMs};
    m_tick.start();
}

// Only debt payment rows shrink on press. Every press is accepted so the release comes back to
// this view.
void TodaysFeedView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && m_model.row(at.row()).payment)
        press(idAt(at.row()));
    event->accept();
}

void TodaysFeedView::mouseReleaseEvent(QMouseEvent *event)
{
    // Saved before press(0) clears m_pressedId, so the release can check it began on the same row.
    const quint64 pressed = m_pressedId;
    if (pressed != 0)
        press(0);
    const QPoint point = event->position().toPoint();
    const QModelIndex at = indexAt(point);
    event->accept();
    // A release off the row's line, or with another button, only ends the press scale.
    if (event->button() != Qt::LeftButton || !at.isValid() || !lineRect(at.row()).contains(point))
        return;
    const TodaysFeedModel::Row &row = m_model.row(at.row());
    // A sale toggles on any release on its line. A payment opens its details only when the press
    // began on that same row.
    if (row.invoice)
        toggle(at.row());
    else if (row.id == pressed)
        emit paymentTapped(at.row());
}

void TodaysFeedView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second quick tap is a tap of its own, as on the rows' own widgets.
    mousePressEvent(event);
}

void TodaysFeedView::wheelEvent(QWheelEvent *event)
{
    // Ignored, so the event goes on to the parent.
    event->ignore();
}

} // namespace zelvanor
