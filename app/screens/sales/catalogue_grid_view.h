#pragma once

#include <QAbstractItemView>
#include <QElapsedTimer>

class QVariantAnimation;

namespace zelvanor::sales {

// The catalogue's grid: three columns, 16 px gaps, tiles 1.05 times as wide as high, first
// tile at the top right. Only the tiles in view are painted, and the geometry is arithmetic,
// so a hundred thousand rows cost no more than twelve.
class CatalogueGridView : public QAbstractItemView
{
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr int kGap = 16;
    static constexpr double kAspect = 1.05;

    explicit CatalogueGridView(QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

    // Runs the tiles' entrance (each rises in after min(i, 11) x 30 ms).
    void playEntrance();
    // 0..1: how far tile `row` has entered, and how far it has grown under the pointer.
    double entranceProgress(int row) const;
    double hoverProgress(int row) const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QSize tileSize() const;
    // A tile's rectangle in content coordinates (before scrolling).
    QRect tileRect(int row) const;
    int contentHeight() const;
    void setHoveredRow(int row);

    QElapsedTimer m_entranceClock;
    QVariantAnimation *m_entrance;
    int m_hoveredRow = -1;
    int m_leavingRow = -1;
    QVariantAnimation *m_hoverIn;
    QVariantAnimation *m_hoverOut;
};

} // namespace zelvanor::sales
