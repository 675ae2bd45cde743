#pragma once

#include "app/screens/inventory/inventory_screen_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zelvanor {

// The wide table's column headers, "المنتج", "التصنيف", "الكمية", "السعر", in the rows'
// proportions; the current sort column is violet with its direction's arrow. A tap on a
// column asks to sort by it.
class InventoryHeaderRow : public QWidget
{
    Q_OBJECT
public:
    explicit InventoryHeaderRow(std::function<void(InventorySortField)> onTap,
                                QWidget *parent = nullptr);

    void showSort(std::optional<InventorySortField> field, bool descending);
    // Lays the columns over that widget's span (the rows' viewport, narrower while the scroll
    // bar shows), so headers and cells stay in line.
    void alignColumnsWith(QWidget *rows);
    QRect columnRect(InventorySortField field) const;
    QString columnText(InventorySortField field) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect columnsSpan() const;

    QPointer<QWidget> m_rows;
    std::function<void(InventorySortField)> m_onTap;
    std::optional<InventorySortField> m_field;
    bool m_descending = true;
};

} // namespace zelvanor
