/*
 * Holds the sales screen's state and business rules: the catalogue filters, the cart, the customer
 * and payment fields, the checkout steps and restocking. Setters ignore unchanged values;
 * otherwise they emit catalogueChanged or saleChanged, and the widgets redraw from those signals.
 * The StoreDataService is created lazily on first use and shared through a shared_ptr, so
 * coroutines keep it alive across their awaits. A sale runs checkout for validation, then
 * performCheckout to store it, optionally open WhatsApp and reset the fields. m_lastInvoice stays
 * set until closeReceipt clears it.
 */
#include "app/screens/sales/sales_screen_state.h"

#include "app/screens/sales/receipt_message.h"
#include "app/services/failure_text.h"
#include "app/services/store_data_service.h"
#include "app/widgets/validators.h"
#include "app/widgets/whatsapp_link.h"

#include <QPointer>

#include <algorithm>

namespace zelvanor {

SalesScreenState::SalesScreenState(QString storeId, QString sellerName, QString storeName,
                                   QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_sellerName(std::move(sellerName)),
      m_storeName(std::move(storeName))
{
}

SalesScreenState::~SalesScreenState() = default;

StoreDataService &SalesScreenState::service()
{
    return *sharedService();
}

// Creates the service on first use for this store; later calls return the same instance.
std::shared_ptr<StoreDataService> SalesScreenState::sharedService()
{
    if (!m_service)
        m_service = std::make_shared<StoreDataService>(m_storeId);
    return m_service;
}

void SalesScreenState::watchProducts()
{
    // Repeated calls keep the one existing subscription.
    if (m_productsSubscription.isActive())
        return;
    // The same handler serves both a synchronous throw and a failure the subscription reports
    // later.
    auto failed = [this](const std::exception &) {
        // An erroring list has no value until it delivers again.
        m_productsDelivered = false;
        emit catalogueChanged();
    };
    try {
        m_productsSubscription = service().watchProducts(
            [this](QList<Product> products) { setProducts(std::move(products)); }, failed);
    } catch (const std::exception &error) {
        // No database to listen to (the backend is not up): the catalogue keeps loading.
        failed(error);
    }
}

void SalesScreenState::setProducts(QList<Product> products)
{
    m_catalogue.setProducts(std::move(products));
    m_productsDelivered = true;
    emit catalogueChanged();
}

const std::vector<int> &SalesScreenState::catalogueRows()
{
    // The rows depend on the query, the category and the sort mode, which is why each of their
    // setters emits catalogueChanged.
    return m_catalogue.rows(m_query, m_category, m_sortMode);
}

void SalesScreenState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit catalogueChanged();
}

void SalesScreenState::setCategory(const std::optional<QString> &category)
{
    if (category == m_category)
        return;
    m_category = category;
    emit catalogueChanged();
}

void SalesScreenState::setSortMode(SortMode mode)
{
    if (mode == m_sortMode)
        return;
    m_sortMode = mode;
    emit catalogueChanged();
}

SalesScreenState::TapResult SalesScreenState::addToCart(const Product &product)
{
    // Stock of zero or less refuses the tap without touching the cart or emitting anything.
    if (product.quantity <= 0)
        return TapResult::outOfStock;
    m_cart.add(product);
    emit saleChanged();
    return TapResult::added;
}

void SalesScreenState::changeQty(const QString &productId, qint64 delta)
{
    m_cart.changeQty(productId, delta);
    emit saleChanged();
}

double SalesScreenState::received() const
{
    // Empty or unparsable text counts as 0.
    return parseDecimal(m_receivedText).value_or(0.0);
}

double SalesScreenState::debtNow() const
{
    // From the amount the sale will store, so a negative entry never shows more debt than
    // the sale records.
    return std::max(0.0, total() - paidAmount());
}

// Clamped into [0, total]. For example, with a total of 500, receiving 700 gives 500, -50 gives 0
// and 200 gives 200, which leaves a debt of 300.
double SalesScreenState::paidAmount() const
{
    return std::clamp(received(), 0.0, std::max(0.0, total()));
}

void SalesScreenState::setCustomerName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit saleChanged();
}

void SalesScreenState::setCustomerPhone(const QString &phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    emit saleChanged();
}

void SalesScreenState::setReceivedText(const QString &text)
{
    if (text == m_receivedText)
        return;
    m_receivedText = text;
    emit saleChanged();
}

void SalesScreenState::setPaymentMethod(PaymentMethod method)
{
    if (method == m_paymentMethod)
        return;
    m_paymentMethod = method;
    emit saleChanged();
}

SalesScreenState::CheckoutStep SalesScreenState::checkout()
{
    if (!canCheckout())
        return CheckoutStep::nothing;
    // A name or phone made only of whitespace counts as missing. Both flags are recomputed on
    // every attempt, so a field that has been filled in clears its flag.
    const bool nameMissing = m_name.trimmed().isEmpty();
    const bool phoneMissing = m_phone.trimmed().isEmpty();
    m_nameError = nameMissing;
    m_phoneError = phoneMissing;
    emit saleChanged();
    return nameMissing || phoneMissing ? CheckoutStep::missingDetails : CheckoutStep::chooseReceipt;
}

QCoro::Task<SalesScreenState::SaleOutcome> SalesScreenState::performCheckout(bool sendWhatsapp)
{
    SaleOutcome outcome;
    // Returns the default outcome (not stored, no error) when checkout is not allowed.
    if (!canCheckout())
        co_return outcome;
    // The state can be destroyed while the coroutine is suspended, so self is checked before
    // members are touched after an await.
    QPointer<SalesScreenState> self(this);
    m_busy = true;
    emit saleChanged();

    // The invoice is copied from the fields before any suspension, so edits made during the await
    // cannot change the stored sale or the message.
    Invoice receipt;
    receipt.items = m_cart.lines();
    receipt.total = total();
    receipt.paidAmount = paidAmount();
    receipt.paymentMethod = m_paymentMethod;
    receipt.customerName = m_name.trimmed();
    receipt.customerPhone = m_phone.trimmed();
    const QString phone = m_phone.trimmed();
    const QString message = buildReceiptMessage(receipt);

    // The local shared_ptr keeps the service alive across the await, even if the state goes away
    // in the meantime.
    const std::shared_ptr<StoreDataService> service = sharedService();
    try {
        co_await service->checkout(receipt.items, receipt.total, receipt.paidAmount,
                                   receipt.paymentMethod, *receipt.customerName, phone,
                                   m_sellerName);
    } catch (const std::exception &error) {
        outcome.error =
            failureReason(error, QStringLiteral("منتج بالسلة ما عاد موجود، يمكن انحذف"));
        // The busy flag is cleared only if the state still exists.
        if (self) {
            m_busy = false;
            emit saleChanged();
        }
        co_return outcome;
    }
    outcome.stored = true;

    // WhatsApp is attempted only after the sale has been stored.
    if (sendWhatsapp) {
        try {
            co_await openWhatsapp(message, phone);
        } catch (const std::exception &error) {
            // The sale is stored: the receipt and the reset still follow.
            outcome.whatsappError = failureReason(error);
        }
    }
    // Resetting stores the invoice as m_lastInvoice, which makes SalesScreen show the receipt.
    if (self)
        resetAfterSale(std::move(receipt));
    co_return outcome;
}

void SalesScreenState::resetAfterSale(Invoice receipt)
{
    m_busy = false;
    m_lastInvoice = std::move(receipt);
    m_cart.clear();
    m_name.clear();
    m_phone.clear();
    // The received text returns to "0", not to empty.
    m_receivedText = QStringLiteral("0");
    m_paymentMethod = PaymentMethod::cash;
    emit saleChanged();
}

void SalesScreenState::closeReceipt()
{
    // Emits nothing when no receipt is showing.
    if (!m_lastInvoice)
        return;
    m_lastInvoice.reset();
    emit saleChanged();
}

QCoro::Task<> SalesScreenState::restockProduct(const Product &product, qint64 quantityAdded,
                                               double cost, double price)
{
    const std::shared_ptr<StoreDataService> service = sharedService();
    // id and name are copied before the await because product is a reference, and the coroutine
    // keeps only the reference, not the object.
    const QString id = product.id;
    const QString name = product.name;
    co_await service->restockProduct(id, name, quantityAdded, cost, price);
}

QString SalesScreenState::buildReceiptMessage(const Invoice &invoice) const
{
    // Adds the store name held by this state to the message.
    return sales::buildReceiptMessage(invoice, m_storeName);
}

} // namespace zelvanor
