#pragma once

#include "app/models/invoice.h"
#include "app/models/product.h"
#include "app/screens/sales/cart.h"
#include "app/screens/sales/catalogue_index.h"
#include "engine/subscription.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace zelvanor {

class StoreDataService;

// The point of sale's rules, without widgets: the catalogue's filters, the cart, the customer
// card, the derived figures and the sale itself. The screen draws it and forwards input.
class SalesScreenState : public QObject
{
    Q_OBJECT
public:
    using SortMode = sales::SortMode;

    enum class TapResult { added, outOfStock };
    // What the checkout button leads to.
    enum class CheckoutStep { nothing, missingDetails, chooseReceipt };
    struct SaleOutcome
    {
        bool stored = false;
        QString error;         // why the sale was not stored
        QString whatsappError; // the sale was stored but WhatsApp could not be opened
    };

    SalesScreenState(QString storeId, QString sellerName, QString storeName,
                     QObject *parent = nullptr);
    ~SalesScreenState() override;

    const QString &storeName() const { return m_storeName; }
    StoreDataService &service();

    // Catalogue. The live product list is subscribed on the first call.
    void watchProducts();
    bool productsDelivered() const { return m_productsDelivered; }
    // Adopts a delivery of the live list (the subscription calls it).
    void setProducts(QList<Product> products);
    const QList<Product> &products() const { return m_catalogue.products(); }
    // Positions in products(), in display order, for the current search, category and sort.
    const std::vector<int> &catalogueRows();
    const QString &query() const { return m_query; }
    const std::optional<QString> &category() const { return m_category; }
    SortMode sortMode() const { return m_sortMode; }
    void setQuery(const QString &query);
    void setCategory(const std::optional<QString> &category);
    void setSortMode(SortMode mode);

    // Cart.
    TapResult addToCart(const Product &product);
    void changeQty(const QString &productId, qint64 delta);
    const QList<InvoiceItem> &cart() const { return m_cart.lines(); }
    qint64 itemCount() const { return m_cart.itemCount(); }
    double total() const { return m_cart.total(); }
    double received() const;
    double debtNow() const;
    // The received amount kept within 0 .. total: what the sale stores as paid.
    double paidAmount() const;

    // Customer card.
    const QString &customerName() const { return m_name; }
    const QString &customerPhone() const { return m_phone; }
    const QString &receivedText() const { return m_receivedText; }
    PaymentMethod paymentMethod() const { return m_paymentMethod; }
    bool nameError() const { return m_nameError; }
    bool phoneError() const { return m_phoneError; }
    void setCustomerName(const QString &name);
    void setCustomerPhone(const QString &phone);
    void setReceivedText(const QString &text);
    void setPaymentMethod(PaymentMethod method);

    // Sale.
    bool busy() const { return m_busy; }
    bool canCheckout() const { return !m_cart.isEmpty() && !m_busy; }
    // The checkout button: checks the customer's details and marks the missing ones.
    CheckoutStep checkout();
    // Stores the sale (invoice, stock and debt in one batch), then optionally hands the
    // receipt to WhatsApp, then shows the receipt and empties the cart. A failed sale keeps
    // the cart and the customer card as they were.
    QCoro::Task<SaleOutcome> performCheckout(bool sendWhatsapp);
    const std::optional<Invoice> &lastInvoice() const { return m_lastInvoice; }
    void closeReceipt();
    QString buildReceiptMessage(const Invoice &invoice) const;

    // Restock from the point of sale: adds the quantity and writes both prices.
    QCoro::Task<> restockProduct(const Product &product, qint64 quantityAdded, double cost,
                                 double price);

signals:
    void catalogueChanged();
    // The cart, the customer card, the busy flag or the receipt changed.
    void saleChanged();

private:
    void resetAfterSale(Invoice receipt);
    std::shared_ptr<StoreDataService> sharedService();

    QString m_storeId;
    QString m_sellerName;
    QString m_storeName;
    // Shared with running operations, so a sale under way outlives the screen safely.
    std::shared_ptr<StoreDataService> m_service;
    Subscription m_productsSubscription;
    bool m_productsDelivered = false;
    sales::CatalogueIndex m_catalogue;

    sales::Cart m_cart;
    QString m_name;
    QString m_phone;
    QString m_receivedText = QStringLiteral("0");
    SortMode m_sortMode = SortMode::none;
    PaymentMethod m_paymentMethod = PaymentMethod::cash;
    QString m_query;
    std::optional<QString> m_category;
    bool m_busy = false;
    bool m_nameError = false;
    bool m_phoneError = false;
    std::optional<Invoice> m_lastInvoice;
};

} // namespace zelvanor
