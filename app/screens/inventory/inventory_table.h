#pragma once

#include "app/screens/inventory/inventory_screen_state.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QListView>
#include <QTimer>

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
class InventoryTableView : public QListView
{
    Q_OBJECT
public:
    explicit InventoryTableView(QWidget *parent = nullptr);

    InventoryTableModel &tableModel() { return m_model; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // Where the menu button of a row lies, in viewport coordinates.
    QRect menuButtonRect(const QRect &rowRect) const;
    // The entrance progress (0..1, eased) and the hover lift (0..1) of a row.
    qreal entranceProgress(int row) const;
    qreal hoverProgress(int row) const;

    static constexpr int kRowHeight = 52;
    static constexpr int kCompactRowHeight = 66;
    static constexpr int kMenuColumn = 60;

signals:
    void productActivated(const zelvanor::Product &product);
    void menuRequested(const zelvanor::Product &product, const QPoint &globalPosition);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();
    void setHovered(int row);

    InventoryTableModel m_model;
    bool m_compact = false;
    QElapsedTimer m_clock;
    mutable QHash<int, qint64> m_firstSeen; // row -> ms when it was first painted
    QHash<int, qreal> m_hover;              // row -> lift progress
    int m_hoveredRow = -1;
    QTimer m_animationTick;
};

} // namespace zelvanor
