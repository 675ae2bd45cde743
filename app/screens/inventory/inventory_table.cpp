#include "app/screens/inventory/inventory_table.h"

#include "app/screens/inventory/inventory_row_delegate.h"

#include <QMouseEvent>

namespace zelvanor {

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

InventoryTableView::InventoryTableView(QWidget *parent)
    : RisingListView(&InventoryScreenState::entranceDelayMs, parent)
{
    setModel(&m_model);
    setItemDelegate(new InventoryRowDelegate(this));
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

bool InventoryTableView::isHoverable(const QModelIndex &index) const
{
    return !m_model.entry(index.row()).isHeader; // group headers do not lift
}

void InventoryTableView::mouseReleaseEvent(QMouseEvent *event)
{
    RisingListView::mouseReleaseEvent(event);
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
