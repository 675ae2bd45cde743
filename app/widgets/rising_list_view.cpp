/*
 * A list view that times two animations per row for its delegate. A row's entrance starts when
 * entranceProgress first asks about it, and its hover lift rises toward 1 while the row is hovered
 * and falls back to 0 afterwards. One 16 ms timer steps the lifts and repaints; paintEvent starts
 * or stops it depending on whether any entrance or lift is still moving. Entrances are keyed by
 * entranceKey and lifts by row.
 */
#include "app/widgets/rising_list_view.h"

#include "app/widgets/easing_curves.h"
#include "app/widgets/thin_scroll_area.h"

#include <QMouseEvent>

namespace zelvanor {

namespace {

const QEasingCurve &easeOut()
{
    // The curve is built once and shared by all views.
    static const QEasingCurve curve = easeOutCurve();
    return curve;
}

} // namespace

RisingListView::RisingListView(Delay entranceDelayMs, QWidget *parent)
    : QListView(parent), m_delay(std::move(entranceDelayMs))
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeThinScrollBar(this, 8, 6);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    m_clock.start();
    m_animationTick.setInterval(16);
    connect(&m_animationTick, &QTimer::timeout, this, &RisingListView::tick);
}

void RisingListView::setHoverEnabled(bool enabled)
{
    m_hoverEnabled = enabled;
    // Disabling hover also clears the current one, so its lift falls back.
    if (!enabled)
        setHovered(-1);
}

void RisingListView::restartEntrances()
{
    // With the records cleared, every row gets a new first-seen time at its next paint.
    m_entrances.clear();
    viewport()->update();
}

qreal RisingListView::entranceProgress(int row) const
{
    const qint64 key = entranceKey(row);
    auto it = m_entrances.find(key);
    // The first query records the time and the row's delay, so the entrance starts when the
    // delegate first asks; the hash is mutable so this const method can record it.
    if (it == m_entrances.end())
        it = m_entrances.insert(key, {m_clock.elapsed(), m_delay(row)});
    const qint64 since = m_clock.elapsed() - it->firstSeenMs - it->delayMs;
    // Example: with a delay of 120 ms, queried 320 ms after first seen, since = 200, so the raw
    // progress is 0.5 before easing.
    return easeOut().valueForProgress(qBound<qreal>(0, qreal(since) / kRiseMs, 1));
}

qreal RisingListView::hoverProgress(int row) const
{
    return easeOut().valueForProgress(m_hover.value(row, 0));
}

void RisingListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    // Keep repainting while a row painted so far is still rising in or a lift is changing.
    bool animating = !m_hover.isEmpty();
    const qint64 now = m_clock.elapsed();
    // An entrance stays active until its delay plus 400 ms have passed; records are only dropped
    // by restartEntrances.
    for (auto it = m_entrances.cbegin(); !animating && it != m_entrances.cend(); ++it)
        animating = now - it->firstSeenMs < kRiseMs + it->delayMs;
    if (animating && !m_animationTick.isActive())
        m_animationTick.start();
    else if (!animating)
        m_animationTick.stop();
}

void RisingListView::tick()
{
    // Each tick moves a lift by 16 / 160 = 0.1, so a full lift takes ten ticks.
    const qreal step = 16.0 / kHoverMs;
    for (auto it = m_hover.begin(); it != m_hover.end();) {
        const qreal target = it.key() == m_hoveredRow ? 1 : 0;
        it.value() =
            target > it.value() ? qMin(target, it.value() + step) : qMax(target, it.value() - step);
        // Rows that reach 0 and are not hovered are dropped, so an empty hash means no lift is
        // moving; the hovered row's entry stays, which keeps the timer running.
        if (it.value() == 0 && it.key() != m_hoveredRow)
            it = m_hover.erase(it);
        else
            ++it;
    }
    viewport()->update();
}

void RisingListView::setHovered(int row)
{
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    // A newly hovered row starts at 0, while a row that is still falling keeps its value and turns
    // back up.
    if (row >= 0 && !m_hover.contains(row))
        m_hover.insert(row, 0);
    // Starts the timer here so the lifts move even before any paint starts it.
    if (!m_animationTick.isActive())
        m_animationTick.start();
}

bool RisingListView::isHoverable(const QModelIndex &) const
{
    return true;
}

qint64 RisingListView::entranceKey(int row) const
{
    return row;
}

void RisingListView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Disabled hover, empty space and non-hoverable rows all clear the hover with -1.
    setHovered(m_hoverEnabled && index.isValid() && isHoverable(index) ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void RisingListView::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QListView::leaveEvent(event);
}

} // namespace zelvanor
