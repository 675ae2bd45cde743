#pragma once

#include "app/screens/inventory/inventory_screen_state.h"

#include "app/widgets/rising_list_view.h"

#include <QAbstractListModel>

namespace zelvanor {

// The table's entries for the view; only the rows on screen are ever painted.
class InventoryTableModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(InventoryEntries entries);
    const InventoryEntry &entry(int row) const { return m_entries.lines.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    InventoryEntries m_entries;
};

// The product rows and category headers, painted by a delegate: the wide layout in the
// header's column proportions, the compact one on two lines. Rows rise in as they first
// appear and lift under the pointer.
class InventoryTableView : public RisingListView
{
    Q_OBJECT
public:
    explicit InventoryTableView(QWidget *parent = nullptr);

    InventoryTableModel &tableModel() { return m_model; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // Where the menu button of a row lies, in viewport coordinates.
    QRect menuButtonRect(const QRect &rowRect) const;

    static constexpr int kRowHeight = 52;
    static constexpr int kCompactRowHeight = 66;
    static constexpr int kMenuColumn = 60;

signals:
    void productActivated(const zelvanor::Product &product);
    void menuRequested(const zelvanor::Product &product, const QPoint &globalPosition);

protected:
    bool isHoverable(const QModelIndex &index) const override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    InventoryTableModel m_model;
    bool m_compact = false;
};

} // namespace zelvanor
