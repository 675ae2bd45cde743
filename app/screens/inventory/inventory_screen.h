#pragma once

#include "app/screens/inventory/inventory_screen_state.h"
#include "engine/subscription.h"

#include <QWidget>

#include <memory>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace zelvanor {

class FocusRequest;
class InventoryHeaderRow;
class InventoryOrderWorker;
class InventoryTableView;

// The inventory section: the live products table with search, grouping and sorting, the
// product menu, the dialogs, and the details of a product asked for through the focus holder.
class InventoryScreen : public QWidget
{
    Q_OBJECT
public:
    InventoryScreen(QString storeId, bool canDelete, FocusRequest *focusRequest,
                    QWidget *parent = nullptr);
    ~InventoryScreen() override;

    const InventoryScreenState &state() const { return m_state; }
    bool isCompact() const { return m_compact; }
    InventoryTableView *table() const { return m_table; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *logButton() const { return m_logButton; }
    InventoryHeaderRow *headerRow() const { return m_header; }

    // What a product's menu offers here and what choosing an item does.
    QList<InventoryMenuItem> menuItems() const
    {
        return InventoryScreenState::menuItems(m_canDelete);
    }
    void runMenuAction(InventoryMenuAction action, const Product &product);
    void toggleSort(InventorySortField field);

    static constexpr int kCompactWidth = 700;
    static constexpr int kSearchMaxWidth = 260;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void applyLayout(bool compact);
    void refresh();
    void makeOrdersAhead();
    void onFocusRequested();
    void openMenu(const Product &product, const QPoint &globalPosition);
    void deleteProduct(const Product &product);

    QString m_storeId;
    bool m_canDelete;
    FocusRequest *m_focusRequest;
    InventoryScreenState m_state;
    // Destroyed before the state it fills.
    std::unique_ptr<InventoryOrderWorker> m_orderWorker;
    bool m_compact = false;

    QLineEdit *m_search = nullptr;
    QPushButton *m_logButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QBoxLayout *m_page = nullptr;
    QBoxLayout *m_controls = nullptr;
    InventoryHeaderRow *m_header = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    InventoryTableView *m_table = nullptr;
    Subscription m_products;
};

} // namespace zelvanor
