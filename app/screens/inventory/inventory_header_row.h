#pragma once

#include "app/screens/inventory/inventory_screen_state.h"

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
    QRect columnRect(InventorySortField field) const;
    QString columnText(InventorySortField field) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void(InventorySortField)> m_onTap;
    std::optional<InventorySortField> m_field;
    bool m_descending = true;
};

} // namespace zelvanor
