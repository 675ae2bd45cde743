#pragma once

#include "app/screens/inventory/inventory_screen_state.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace zelvanor {

// The wide table's column headers, "المنتج", "التصنيف", "الكمية", "السعر", in the rows'
// proportions; the current sort column is violet with its direction's arrow.
class InventoryHeaderRow : public QWidget
{
    Q_OBJECT
public:
    explicit InventoryHeaderRow(std::function<void(InventorySortField)> onTap,
                                QWidget *parent = nullptr);

    void showSort(std::optional<InventorySortField> field, bool descending);
    QPushButton *button(InventorySortField field) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QPushButton *> m_buttons;
};

} // namespace zelvanor
