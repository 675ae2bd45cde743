/*
 * Lays out and paints the catalogue grid by arithmetic: tileSize derives a tile from the viewport
 * width, tileRect places a row in content coordinates, and visualRect, indexAt, scrollTo,
 * contentHeight and paintEvent all build on those two, shifted by the scroll bar's value. There is
 * no selection; keyboard moves only change the current index. Each visible tile is painted by the
 * item delegate, with State_MouseOver on the hovered row. Three animations serve only to repaint
 * the viewport on each tick, while entranceProgress and hoverProgress report per row how far a
 * tile has entered or grown.
 */
#include "app/screens/sales/catalogue_grid_view.h"

#include "app/widgets/easing_curves.h"
#include "app/widgets/thin_scroll_area.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zelvanor::sales {

namespace {
constexpr int kMargin = 8; // room for a tile grown under the pointer
constexpr int kEntranceStepMs = 30;
constexpr int kEntranceMaxDelayed = 11;
constexpr int kEntranceMs = 400;
constexpr int kHoverMs = 160;
} // namespace

CatalogueGridView::CatalogueGridView(QWidget *parent)
    : QAbstractItemView(parent), m_entrance(new QVariantAnimation(this)),
      m_hoverIn(new QVariantAnimation(this)), m_hoverOut(new QVariantAnimation(this))
{
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    viewport()->setAutoFillBackground(false);
    makeThinScrollBar(this, 8, 6);

    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    // The animation's value is never read; it lasts as long as the slowest tile, 11 x 30 + 400 =
    // 730 ms, repainting each tick while entranceProgress reads the clock.
    m_entrance->setDuration(kEntranceMaxDelayed * kEntranceStepMs + kEntranceMs);
    connect(m_entrance, &QVariantAnimation::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    for (QVariantAnimation *hover : {m_hoverIn, m_hoverOut}) {
        hover->setDuration(kHoverMs);
        hover->setEasingCurve(easeOutCurve());
        connect(hover, &QVariantAnimation::valueChanged, viewport(), qOverload<>(&QWidget::update));
    }
    // The in animation grows the newly hovered tile from 0 to 1; the out animation shrinks the
    // tile just left from 1 to 0.
    m_hoverIn->setStartValue(0.0);
    m_hoverIn->setEndValue(1.0);
    m_hoverOut->setStartValue(1.0);
    m_hoverOut->setEndValue(0.0);
}

// For a 500 px viewport: (500 - 16 - 32) / 3 = 150 px wide and lround(150 / 1.05) = 143 px high,
// with 2 px left over. Both clamp to 1, so a zero-width viewport still yields a non-empty tile.
QSize CatalogueGridView::tileSize() const
{
    const int width =
        std::max(1, (viewport()->width() - 2 * kMargin - (kColumns - 1) * kGap) / kColumns);
    return {width, std::max(1, static_cast<int>(std::lround(width / kAspect)))};
}

QRect CatalogueGridView::tileRect(int row) const
{
    const QSize tile = tileSize();
    const int column = row % kColumns;
    const int line = row / kColumns;
    const int fromStart = kMargin + column * (tile.width() + kGap);
    // Right to left: the first column is at the right edge.
    const int x = layoutDirection() == Qt::RightToLeft
                      ? viewport()->width() - fromStart - tile.width()
                      : fromStart;
    return {x, kMargin + line * (tile.height() + kGap), tile.width(), tile.height()};
}

// Seven rows make three lines: 16 + 3 x 143 + 2 x 16 = 477 px. An empty model is 0, not just the
// margins.
int CatalogueGridView::contentHeight() const
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (rows == 0)
        return 0;
    const int lines = (rows + kColumns - 1) / kColumns;
    return 2 * kMargin + lines * tileSize().height() + (lines - 1) * kGap;
}

QRect CatalogueGridView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    return tileRect(index.row()).translated(0, -verticalOffset());
}

// Finds the line by division, then tests only that line's tiles, at most three. A point in a gap,
// in the top margin or in an empty slot of the last line gives an invalid index.
QModelIndex CatalogueGridView::indexAt(const QPoint &point) const
{
    if (!model())
        return {};
    const QSize tile = tileSize();
    const int y = point.y() + verticalOffset() - kMargin;
    if (y < 0)
        return {};
    const int line = y / (tile.height() + kGap);
    const int rows = model()->rowCount(rootIndex());
    const int first = line * kColumns;
    for (int row = first; row < std::min(first + kColumns, rows); ++row) {
        if (visualRect(model()->index(row, 0, rootIndex())).contains(point))
            return model()->index(row, 0, rootIndex());
    }
    return {};
}

// The hint is ignored: the view scrolls only when the tile sticks out above or below, and then
// just far enough to show it with kMargin to spare.
void CatalogueGridView::scrollTo(const QModelIndex &index, ScrollHint)
{
    const QRect rect = visualRect(index);
    if (rect.top() < 0)
        verticalScrollBar()->setValue(verticalOffset() + rect.top() - kMargin);
    else if (rect.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalOffset() + rect.bottom() - viewport()->height() +
                                      kMargin);
}

// Left and right swap in right-to-left because row 0 sits at the right edge, so arrow keys follow
// the screen. Unhandled actions keep the row. Results are clamped: MoveUp from row 1 gives -2 and
// lands on row 0, not on the same column.
QModelIndex CatalogueGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    if (!model())
        return {};
    const int rows = model()->rowCount(rootIndex());
    int row = currentIndex().isValid() ? currentIndex().row() : 0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (action) {
    case MoveLeft:
        row += rtl ? 1 : -1;
        break;
    case MoveRight:
        row += rtl ? -1 : 1;
        break;
    case MoveUp:
        row -= kColumns;
        break;
    case MoveDown:
        row += kColumns;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    default:
        break;
    }
    // Checked before the clamp, which would otherwise get a lower bound of 0 above an upper bound
    // of -1.
    if (rows == 0)
        return {};
    return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

int CatalogueGridView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

// Selection is off, so there is nothing to select and no region to highlight.
void CatalogueGridView::setSelection(const QRect &, QItemSelectionModel::SelectionFlags) {}

QRegion CatalogueGridView::visualRegionForSelection(const QItemSelection &) const
{
    return {};
}

// A wheel step is a third of a tile but at least 20 px; the range floors at 0 so a list shorter
// than the viewport does not scroll.
void CatalogueGridView::updateGeometries()
{
    const int viewHeight = viewport()->height();
    verticalScrollBar()->setSingleStep(std::max(20, tileSize().height() / 3));
    verticalScrollBar()->setPageStep(viewHeight);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewHeight));
    QAbstractItemView::updateGeometries();
}

// dx is ignored since nothing scrolls sideways. Hover is cleared because the tile under the
// pointer moves; the next mouse move sets it again.
void CatalogueGridView::scrollContentsBy(int, int dy)
{
    setHoveredRow(-1);
    viewport()->scroll(0, dy);
}

void CatalogueGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    // A new width changes the tile size, so the scroll range and steps must be recomputed.
    updateGeometries();
}

void CatalogueGridView::paintEvent(QPaintEvent *event)
{
    if (!model() || !itemDelegate())
        return;
    QPainter painter(viewport());
    const int rows = model()->rowCount(rootIndex());
    const QSize tile = tileSize();
    const int lineHeight = tile.height() + kGap;
    const QRect exposed = event->rect().translated(0, verticalOffset());
    // Tiles grow slightly under the pointer: widen the band by one line either way.
    const int firstLine = std::max(0, (exposed.top() - kMargin) / lineHeight - 1);
    const int lastLine = (exposed.bottom() - kMargin) / lineHeight + 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = firstLine * kColumns; row < std::min(rows, (lastLine + 1) * kColumns); ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        // Reset for every tile so the hover flag does not carry over to the next one.
        option.state = QStyle::State_Enabled;
        if (row == m_hoveredRow)
            option.state |= QStyle::State_MouseOver;
        itemDelegate()->paint(&painter, option, index);
    }
}

void CatalogueGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHoveredRow(index.isValid() ? index.row() : -1);
    QAbstractItemView::mouseMoveEvent(event);
}

void CatalogueGridView::leaveEvent(QEvent *event)
{
    setHoveredRow(-1);
    QAbstractItemView::leaveEvent(event);
}

void CatalogueGridView::setHoveredRow(int row)
{
    // Moving within the same tile returns here, so the animations restart only when the hovered
    // tile changes.
    if (row == m_hoveredRow)
        return;
    // Only one leaving row is kept: crossing a third tile quickly drops the earlier one straight
    // to 0.
    m_leavingRow = m_hoveredRow;
    m_hoveredRow = row;
    m_hoverOut->stop();
    m_hoverOut->start();
    m_hoverIn->stop();
    if (row >= 0)
        m_hoverIn->start();
    viewport()->update();
}

void CatalogueGridView::playEntrance()
{
    // Restarting the clock restarts every tile's delay; the animation is restarted only for its
    // repaint ticks.
    m_entranceClock.start();
    m_entrance->stop();
    m_entrance->start();
}

double CatalogueGridView::entranceProgress(int row) const
{
    // Before any entrance the clock is invalid, so every tile counts as fully entered.
    if (!m_entranceClock.isValid())
        return 1.0;
    // Row 3 at 200 ms: delay 90 ms, t = 110 / 400 = 0.275, then eased. Rows past 11 all wait 330
    // ms; a tile still in its delay clamps to 0.
    const qint64 delay = std::min(row, kEntranceMaxDelayed) * kEntranceStepMs;
    const double t =
        std::clamp(static_cast<double>(m_entranceClock.elapsed() - delay) / kEntranceMs, 0.0, 1.0);
    if (t >= 1.0)
        return 1.0;
    static const QEasingCurve curve = easeOutCurve();
    return curve.valueForProgress(t);
}

double CatalogueGridView::hoverProgress(int row) const
{
    // A hovered tile holds at 1 once its grow animation ends; the tile just left follows the
    // shrink animation and is 0 after it.
    if (row == m_hoveredRow)
        return m_hoverIn->state() == QAbstractAnimation::Running
                   ? m_hoverIn->currentValue().toDouble()
                   : 1.0;
    if (row == m_leavingRow && m_hoverOut->state() == QAbstractAnimation::Running)
        return m_hoverOut->currentValue().toDouble();
    return 0.0;
}

} // namespace zelvanor::sales
