/*
 * Assembles the inventory page: a search field and two buttons above a card that holds the sort
 * header and a stack of loading indicator, empty label and product table. InventoryScreenState
 * holds the products, query, sort and focus, and each change to it is followed by refresh. refresh
 * pushes the state into the header, the stack and the table model. Each list from
 * StoreDataService's watch is also passed to InventoryOrderWorker so that column orders are made
 * before any tap, while menu and focus requests open the product dialogs.
 */
#include "app/screens/inventory/inventory_screen.h"

#include "app/screens/inventory/inventory_dialogs.h"
#include "app/screens/inventory/inventory_header_row.h"
#include "app/screens/inventory/inventory_order_worker.h"
#include "app/screens/inventory/inventory_table.h"
#include "app/screens/shell/focus_request.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/app_toast.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/page_margins.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>

namespace zelvanor {

namespace {

// The table's card: the surface colour with a hairline border and rounded corners.
class TableCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &palette = AppTheme::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette.border, 1));
        p.setBrush(palette.surface);
        // Inset by half a pixel so the 1 px antialiased border falls on whole pixels inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

QPushButton *button(const QString &text, LineIcon icon, bool filled, const AppPalette &palette)
{
    // Filled buttons draw the icon in onAccent over an accent background; outlined ones use the
    // accent for icon, text and border.
    auto *b = new QPushButton(lineIcon(icon, filled ? palette.onAccent : palette.accent, 18), text);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    b->setFont(uiFont(b->font(), 13.5, QFont::Bold));
    b->setStyleSheet(filled ? QStringLiteral("QPushButton { background: %1; color: %2; border: "
                                             "none; border-radius: 12px; padding: 0 18px; }")
                                  .arg(palette.accent.name(), palette.onAccent.name())
                            : QStringLiteral("QPushButton { background: transparent; color: %1; "
                                             "border: 1px solid %1; border-radius: 12px; "
                                             "padding: 0 18px; }")
                                  .arg(palette.accent.name()));
    return b;
}

// Takes the screen as a QPointer because it may be gone by the time the delete finishes; the toast
// is shown only if the screen still exists.
QCoro::Task<void> removeProduct(QPointer<QWidget> screen, QString storeId, Product product)
{
    try {
        co_await StoreDataService(storeId).deleteProduct(product.id, product.name);
    } catch (const std::exception &) {
        co_return; // the product stays in the table; nothing to say
    }
    if (screen)
        showAppToast(screen, QStringLiteral("تم حذف المنتج"));
}

} // namespace

InventoryScreen::InventoryScreen(QString storeId, bool canDelete, FocusRequest *focusRequest,
                                 QWidget *parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_canDelete(canDelete),
      m_focusRequest(focusRequest)
{
    setObjectName(QStringLiteral("inventory"));
    setLayoutDirection(Qt::RightToLeft);
    buildControls();
    applyLayout(false);
    // Each ready order is passed to the state together with the generation it was made for, so the
    // state can tie it to a specific list.
    m_orderWorker = std::make_unique<InventoryOrderWorker>([this](InventoryReadyOrders orders) {
        for (auto &[field, positions] : orders.ascending)
            m_state.adoptOrder(orders.generation, field, std::move(positions));
    });
    // The success callback refreshes the table before queuing the sorts, so a new list shows
    // without waiting on them.
    try {
        m_products = StoreDataService(m_storeId).watchProducts(
            [this](const QList<Product> &products) {
                m_state.setProducts(products);
                refresh();
                makeOrdersAhead();
            },
            [this](const std::exception &) {
                // A failed watch is recorded in the state and shown straight away by refresh.
                m_state.setFailed();
                refresh();
            });
    } catch (const std::exception &) {
        // No database to listen to: the table waits on its loading indicator.
    }
    // Only changes made from now on count: an id already in the holder is not acted on.
    if (m_focusRequest)
        connect(m_focusRequest, &FocusRequest::changed, this, &InventoryScreen::onFocusRequested);
    // Called last, so the header and body reflect the starting state even before any list arrives.
    refresh();
}

InventoryScreen::~InventoryScreen() = default;

void InventoryScreen::buildControls()
{
    const AppPalette &palette = AppTheme::of(this);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(QStringLiteral("دور على منتج..."));
    m_search->addAction(lineIcon(LineIcon::search, palette.textSecondary, 18),
                        QLineEdit::LeadingPosition);
    m_search->setMaximumWidth(kSearchMaxWidth);
    m_search->setMinimumHeight(44);
    m_search->setFont(uiFont(m_search->font(), 14));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px "
                                           "solid rgba(255,255,255,0.08); border-radius: 12px; "
                                           "padding: 0 10px; }")
                                .arg(palette.surfaceHigh.name(), palette.textPrimary.name()));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.setQuery(text);
        refresh();
    });
    m_logButton = button(QStringLiteral("سجل الإضافات"), LineIcon::history, false, palette);
    m_addButton = button(QStringLiteral("إضافة منتج"), LineIcon::plus, true, palette);
    connect(m_logButton, &QPushButton::clicked, this,
            [this] { showStockLogDialog(this, m_storeId); });
    connect(m_addButton, &QPushButton::clicked, this,
            [this] { showProductFormDialog(this, m_storeId, std::nullopt); });

    // Header taps go to toggleSort, which changes the state and redraws the arrow through refresh.
    m_header = new InventoryHeaderRow([this](InventorySortField f) { toggleSort(f); });
    m_table = new InventoryTableView;
    m_header->alignColumnsWith(m_table->viewport());
    connect(m_table, &InventoryTableView::productActivated, this,
            [this](const Product &p) { showProductDetailsDialog(this, p); });
    connect(m_table, &InventoryTableView::menuRequested, this, &InventoryScreen::openMenu);
    m_empty = new QLabel(QStringLiteral("لا توجد منتجات بعد"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(uiFont(m_empty->font(), 14));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
    // refresh relies on this page order: loading is 0, empty is 1 and the table is 2.
    m_body = new QStackedWidget;
    m_body->addWidget(new AppLoading);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_table);

    auto *card = new TableCard;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    cardLayout->setSpacing(0);
    cardLayout->addWidget(m_header);
    cardLayout->addWidget(m_body, 1);

    m_page = new QVBoxLayout(this);
    m_page->setSpacing(16);
    // A plain QBoxLayout, so applyLayout can switch its direction between a row and a column.
    m_controls = new QBoxLayout(QBoxLayout::LeftToRight);
    m_page->addLayout(m_controls);
    m_page->addWidget(card, 1);
}

void InventoryScreen::applyLayout(bool compact)
{
    m_compact = compact;
    // Only the layout items are deleted here, including the nested buttons row; the widgets stay
    // children of this screen and are added again below.
    while (m_controls->count() > 0) {
        QLayoutItem *item = m_controls->takeAt(0);
        if (item->layout()) {
            while (item->layout()->count() > 0)
                delete item->layout()->takeAt(0);
        }
        delete item;
    }
    if (compact) {
        m_controls->setDirection(QBoxLayout::TopToBottom);
        m_search->setMaximumWidth(kSearchMaxWidth);
        m_controls->addWidget(m_search, 0, Qt::AlignAbsolute | Qt::AlignRight);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        buttons->addWidget(m_logButton, 1);
        buttons->addWidget(m_addButton, 1);
        m_controls->addLayout(buttons);
    } else {
        m_controls->setDirection(QBoxLayout::LeftToRight);
        m_search->setMaximumWidth(kSearchMaxWidth);
        m_controls->addWidget(m_search, 1);
        m_controls->addStretch(1);
        m_controls->addWidget(m_logButton);
        m_controls->addWidget(m_addButton);
    }
    m_controls->setSpacing(12);
    // Clear of the window's edges and of the sidebar.
    const int margin = pageMargin(compact);
    m_page->setContentsMargins(margin, margin, margin, margin);
    m_header->setVisible(!compact);
    m_table->setCompact(compact);
}

void InventoryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing kCompactWidth rebuilds the controls; resizes within one mode leave the layout
    // alone.
    const bool compact = event->size().width() < kCompactWidth;
    if (compact != m_compact)
        applyLayout(compact);
}

void InventoryScreen::toggleSort(InventorySortField field)
{
    m_state.toggleSort(field);
    refresh();
}

void InventoryScreen::refresh()
{
    m_header->showSort(m_state.sortField(), m_state.sortDescending());
    switch (m_state.body()) {
    case InventoryScreenState::Body::loading:
        m_body->setCurrentIndex(0);
        break;
    case InventoryScreenState::Body::empty:
        m_body->setCurrentIndex(1);
        break;
    case InventoryScreenState::Body::list:
        // The table model is replaced only when the list body shows; the loading and empty bodies
        // leave the model as it was.
        m_table->tableModel().setEntries(m_state.entries());
        m_body->setCurrentIndex(2);
        break;
    }
    // The product is copied into the timer's lambda, so the dialog opened later does not read the
    // state's entries.
    if (auto product = m_state.takeFocusedProduct()) {
        // After this frame, as a tap would.
        QTimer::singleShot(0, this, [this, product = *product] {
            if (m_focusRequest)
                m_focusRequest->clear();
            showProductDetailsDialog(this, product);
        });
    }
}

// A sort of a whole live list can take longer than a frame: made on a pool thread as the list
// arrives, the first tap on a column only reads it. A tap before then sorts in place.
void InventoryScreen::makeOrdersAhead()
{
    // When no field still needs an order for the current list, no request is sent.
    std::vector<InventorySortField> fields = m_state.ordersToMake();
    // The generation goes with the shared list, so the worker's result can be matched to the list
    // it was made from.
    if (!fields.empty())
        m_orderWorker->request(m_state.generation(), m_state.sharedProducts(), std::move(fields));
}

void InventoryScreen::onFocusRequested()
{
    m_state.onFocusRequested(m_focusRequest->value());
    refresh();
}

void InventoryScreen::runMenuAction(InventoryMenuAction action, const Product &product)
{
    switch (action) {
    case InventoryMenuAction::edit:
        showProductFormDialog(this, m_storeId, product);
        break;
    case InventoryMenuAction::restock:
        showInventoryRestockDialog(this, m_storeId, product);
        break;
    case InventoryMenuAction::remove:
        deleteProduct(product);
        break;
    }
}

void InventoryScreen::openMenu(const Product &product, const QPoint &globalPosition)
{
    const AppPalette &palette = AppTheme::of(this);
    QMenu menu(this);
    menu.setLayoutDirection(Qt::RightToLeft);
    // Indexed by each action's integer value, so the order of these icons must follow
    // InventoryMenuAction.
    static const LineIcon kIcons[] = {LineIcon::edit, LineIcon::addBox, LineIcon::remove};
    for (const InventoryMenuItem &item : menuItems()) {
        QAction *action =
            menu.addAction(lineIcon(kIcons[int(item.action)],
                                    item.danger ? palette.danger : palette.textPrimary, 18),
                           item.label);
        // The action value is stored on the QAction, so the chosen entry can be mapped back to an
        // action after exec returns.
        action->setData(int(item.action));
    }
    // exec blocks in a nested event loop until the user chooses or dismisses the menu; a dismissal
    // returns null and nothing runs.
    if (QAction *chosen = menu.exec(globalPosition))
        runMenuAction(InventoryMenuAction(chosen->data().toInt()), product);
}

void InventoryScreen::deleteProduct(const Product &product)
{
    // The coroutine is started but not awaited, so this returns before the delete finishes.
    removeProduct(this, m_storeId, product);
}

} // namespace zelvanor
