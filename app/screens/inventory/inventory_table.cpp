#include "app/screens/inventory/inventory_table.h"

#include "app/screens/inventory/inventory_row_delegate.h"

#include <QEasingCurve>
#include <QMouseEvent>

namespace zelvanor {

namespace {

constexpr int kRiseMs = 400;
constexpr int kHoverMs = 160;

// The ease-out curve of the entrance and hover effects.
const QEasingCurve &easeOut()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

} // namespace

void InventoryTableModel::setEntries(InventoryEntries entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int InventoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant InventoryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const InventoryEntry &e = m_entries.lines.at(index.row());
    return e.isHeader ? e.header : e.product->name;
}

InventoryTableView::InventoryTableView(QWidget *parent) : QListView(parent)
{
    setModel(&m_model);
    setItemDelegate(new InventoryRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    m_clock.start();
    m_animationTick.setInterval(16);
    connect(&m_animationTick, &QTimer::timeout, this, &InventoryTableView::tick);
}

void InventoryTableView::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // Uniform sizes are measured once: tell the view the rows changed height.
    doItemsLayout();
    viewport()->update();
}

QRect InventoryTableView::menuButtonRect(const QRect &rowRect) const
{
    // The row's end (the left edge in right to left).
    const int side = 36;
    const int x = m_compact ? rowRect.left() + 6 : rowRect.left() + (kMenuColumn - side) / 2;
    return QRect(x, rowRect.center().y() - side / 2, side, side);
}

qreal InventoryTableView::entranceProgress(int row) const
{
    auto it = m_firstSeen.find(row);
    if (it == m_firstSeen.end())
        it = m_firstSeen.insert(row, m_clock.elapsed());
    const qint64 since = m_clock.elapsed() - *it - InventoryScreenState::entranceDelayMs(row);
    const qreal t = qBound<qreal>(0, qreal(since) / kRiseMs, 1);
    return easeOut().valueForProgress(t);
}

qreal InventoryTableView::hoverProgress(int row) const
{
    return easeOut().valueForProgress(m_hover.value(row, 0));
}

void InventoryTableView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    // Keep repainting while a visible row is still rising in or a hover is changing.
    bool animating = !m_hover.isEmpty();
    const qint64 now = m_clock.elapsed();
    for (auto it = m_firstSeen.cbegin(); !animating && it != m_firstSeen.cend(); ++it)
        animating = now - *it < kRiseMs + InventoryScreenState::entranceDelayMs(it.key());
    if (animating && !m_animationTick.isActive())
        m_animationTick.start();
    else if (!animating)
        m_animationTick.stop();
}

void InventoryTableView::tick()
{
    const qreal step = 16.0 / kHoverMs;
    for (auto it = m_hover.begin(); it != m_hover.end();) {
        const qreal target = it.key() == m_hoveredRow ? 1 : 0;
        it.value() =
            target > it.value() ? qMin(target, it.value() + step) : qMax(target, it.value() - step);
        if (it.value() == 0 && it.key() != m_hoveredRow)
            it = m_hover.erase(it);
        else
            ++it;
    }
    viewport()->update();
}

void InventoryTableView::setHovered(int row)
{
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    if (row >= 0 && !m_hover.contains(row))
        m_hover.insert(row, 0);
    if (!m_animationTick.isActive())
        m_animationTick.start();
}

void InventoryTableView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHovered(index.isValid() && !m_model.entry(index.row()).isHeader ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void InventoryTableView::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QListView::leaveEvent(event);
}

void InventoryTableView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return;
    const InventoryEntry &entry = m_model.entry(index.row());
    if (entry.isHeader)
        return;
    const QRect button = menuButtonRect(visualRect(index));
    // A copy: the list may be replaced while a dialog or menu is open.
    const Product product = *entry.product;
    if (button.contains(position))
        emit menuRequested(product, viewport()->mapToGlobal(button.bottomLeft()));
    else
        emit productActivated(product);
}

} // namespace zelvanor
