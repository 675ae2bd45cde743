/*
 * Assembles the point-of-sale screen and routes its actions to SalesScreenState. A right-to-left
 * row holds the catalogue, a divider and the fixed-width cart panel. From kWideFrom px up,
 * applyLayout shows the panel; below that width it shows a floating cart button that opens a
 * CartSheet on the window. Each saleChanged runs refreshSale, which updates the button's count and
 * creates or removes the ReceiptModal to match the state's last invoice. Checkout goes from the
 * state's check to either a toast or the options dialog, then to performCheckout, whose outcome
 * can raise an error toast.
 */
#include "app/screens/sales/sales_screen.h"

#include "app/screens/sales/cart_panel.h"
#include "app/screens/sales/cart_sheet.h"
#include "app/screens/sales/catalogue_area.h"
#include "app/screens/sales/checkout_options_dialog.h"
#include "app/screens/sales/out_of_stock_dialog.h"
#include "app/screens/sales/receipt_modal.h"
#include "app/screens/sales/restock_dialog.h"
#include "app/screens/sales/sales_icons.h"
#include "app/screens/sales/sales_screen_state.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_toast.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace zelvanor {

namespace {
constexpr int kFabMargin = 20;
} // namespace

// m_state is created first because the catalogue and the panel take it by reference. This relies
// on m_state being declared before them in the class.
SalesScreen::SalesScreen(const QString &storeId, const QString &sellerName,
                         const QString &storeName, QWidget *parent)
    : QWidget(parent), m_state(new SalesScreenState(storeId, sellerName, storeName, this)),
      m_catalogue(new sales::CatalogueArea(*m_state)), m_divider(new QWidget),
      m_sidePanel(new sales::CartPanel(*m_state)), m_fab(new QPushButton(this))
{
    setLayoutDirection(Qt::RightToLeft);
    const AppPalette &p = AppTheme::of(this);
    m_divider->setFixedWidth(1);
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(p.border.name(QColor::HexArgb)));
    m_sidePanel->setFixedWidth(kCartPanelWidth);

    // Right to left: the catalogue on the right, the cart panel at the row's end, on the left.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The width decides the layout, so the side panel must not hold the screen at 700 px.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->addWidget(m_catalogue, 1);
    row->addWidget(m_divider);
    row->addWidget(m_sidePanel);

    m_fab->setIcon(sales::salesIcon(sales::SalesIcon::cart, p.onAccent));
    m_fab->setIconSize(QSize(20, 20));
    m_fab->setCursor(Qt::PointingHandCursor);
    m_fab->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                        " border-radius: 24px; padding: 0 20px; min-height: 48px;"
                                        " font-size: 14px; font-weight: bold; }")
                             .arg(p.accent.name(), p.onAccent.name()));
    connect(m_fab, &QPushButton::clicked, this, &SalesScreen::openCartSheet);

    connect(m_catalogue, &sales::CatalogueArea::productTapped, this, &SalesScreen::addToCart);
    connect(m_sidePanel, &sales::CartPanel::checkoutPressed, this, &SalesScreen::checkout);
    // Connects the state's sale signal, which drives the button count and the receipt's lifetime.
    connect(m_state, &SalesScreenState::saleChanged, this, &SalesScreen::refreshSale);
    // refreshSale and applyLayout run once here, so the button text and the visible parts match
    // the state before any signal or resize arrives.
    refreshSale();
    applyLayout();
    // Subscribed once for the screen's lifetime: a pre-built screen has its catalogue ready.
    m_state->watchProducts();
}

SalesScreen::~SalesScreen()
{
    // The sheet, and a receipt shown over it, live on the window, not under the screen.
    if (m_sheet)
        delete m_sheet.data();
    // A receipt whose parent is the screen is deleted with the screen's children, so only a
    // receipt hosted on the window is deleted here.
    if (m_receipt && m_receipt->parentWidget() != this)
        delete m_receipt.data();
}

sales::CartSheet *SalesScreen::openSheet() const
{
    // The QPointer reads as null once the sheet has been destroyed elsewhere.
    return m_sheet.data();
}

sales::ReceiptModal *SalesScreen::receipt() const
{
    return m_receipt.data();
}

void SalesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Visibility depends on the width, so the layout is redone on every resize.
    applyLayout();
}

void SalesScreen::applyLayout()
{
    // For example, at 699 px only the floating button shows; at 700 px the divider and the panel
    // show and the button hides.
    const bool wide = isWide();
    m_divider->setVisible(wide);
    m_sidePanel->setVisible(wide);
    m_fab->setVisible(!wide);
    const QSize fab = m_fab->sizeHint();
    // 20 px from the right and bottom edges.
    m_fab->setGeometry(width() - kFabMargin - fab.width(), height() - kFabMargin - fab.height(),
                       fab.width(), fab.height());
    // Stacking, bottom to top: the layout, the button, an open sheet, the receipt.
    m_fab->raise();
    if (m_sheet)
        m_sheet->raise();
    if (m_receipt) {
        // The receipt fills its own host, which can be the window rather than this screen.
        m_receipt->setGeometry(m_receipt->parentWidget()->rect());
        m_receipt->raise();
    }
}

void SalesScreen::refreshSale()
{
    m_fab->setText(QStringLiteral("السلة (") + QString::number(m_state->itemCount()) +
                   QStringLiteral(")"));
    const auto &invoice = m_state->lastInvoice();
    // Creates at most one modal per invoice: while a modal exists, later saleChanged signals leave
    // it alone, and once closeReceipt clears the invoice the modal is removed.
    if (invoice && !m_receipt) {
        // A sale made from the cart sheet shows its receipt over the sheet, which lies on the
        // window: the cashier sees it at once, and the emptied sheet after "تم".
        QWidget *host = m_sheet ? window() : this;
        m_receipt = new sales::ReceiptModal(*invoice, host);
        connect(m_receipt, &sales::ReceiptModal::closeRequested, m_state,
                &SalesScreenState::closeReceipt);
        m_receipt->setGeometry(host->rect());
        m_receipt->show();
        m_receipt->raise();
    } else if (!invoice && m_receipt) {
        // deleteLater is used because this can run inside the modal's own done-button click,
        // through closeRequested, closeReceipt and saleChanged; deleting the modal at once would
        // destroy it inside its own signal.
        m_receipt->deleteLater();
        m_receipt = nullptr;
    }
    applyLayout();
}

void SalesScreen::openCartSheet()
{
    // Only one sheet may be open at a time.
    if (m_sheet)
        return;
    // The sheet is parented to the window, not to the screen, which is why the destructor deletes
    // it itself.
    m_sheet = new sales::CartSheet(*m_state, window());
    connect(m_sheet, &sales::CartSheet::checkoutPressed, this, &SalesScreen::checkout);
    m_sheet->open();
}

void SalesScreen::addToCart(const Product &product)
{
    // The state refuses the tap only for stock of zero or less; only then does the dialog appear.
    if (m_state->addToCart(product) == SalesScreenState::TapResult::outOfStock)
        showOutOfStockDialog(product);
}

void SalesScreen::showOutOfStockDialog(const Product &product)
{
    auto *dialog = new sales::OutOfStockDialog(this, product.name);
    connect(dialog, &sales::OutOfStockDialog::restockRequested, this,
            [this, product] { sales::openRestockDialog(this, *m_state, product); });
    dialog->open();
}

void SalesScreen::checkout()
{
    switch (m_state->checkout()) {
    case SalesScreenState::CheckoutStep::nothing:
        return;
    case SalesScreenState::CheckoutStep::missingDetails:
        showAppToast(this, QStringLiteral("أدخل اسم ورقم هاتف الزبون"));
        return;
    case SalesScreenState::CheckoutStep::chooseReceipt:
        showCheckoutOptionsDialog();
        return;
    }
}

void SalesScreen::showCheckoutOptionsDialog()
{
    auto *dialog = new sales::CheckoutOptionsDialog(this);
    connect(dialog, &sales::CheckoutOptionsDialog::chosen, this, &SalesScreen::performCheckout);
    dialog->open();
}

void SalesScreen::performCheckout(bool sendWhatsapp)
{
    QCoro::connect(m_state->performCheckout(sendWhatsapp), this,
                   [this](const SalesScreenState::SaleOutcome &outcome) {
                       // A storage error takes priority over a WhatsApp error. The default
                       // outcome, returned when there was nothing to check out, has both errors
                       // empty and shows no toast.
                       if (!outcome.stored && !outcome.error.isEmpty())
                           showAppToast(this, QStringLiteral("تعذّر تسجيل البيع: ") + outcome.error);
                       else if (!outcome.whatsappError.isEmpty())
                           showAppToast(this, QStringLiteral("تعذّر فتح واتساب"));
                   });
}

} // namespace zelvanor
