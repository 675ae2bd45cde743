#include "benchmarks/support/big_shop.h"

#include "app/app_services.h"
#include "app/models/app_user.h"
#include "app/models/chat_message.h"
#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/expense.h"
#include "app/models/inventory_log.h"
#include "app/models/product.h"
#include "app/models/store.h"
#include "host/common/builtin_plugins.h"

#include <QCoro/QCoroTask>

#include <cmath>
#include <functional>

namespace zelvanor::bench {

namespace {

constexpr qint64 kYearSeconds = 365LL * 86400;
const QString kStoreId = QStringLiteral("bigshop");

BigShopSizes scaledSizes()
{
    BigShopSizes sizes;
    bool ok = false;
    const double scale = qEnvironmentVariable("ZELVANOR_BIG_SHOP_SCALE").toDouble(&ok);
    if (!ok || !(scale > 0) || scale >= 1)
        return sizes;
    for (int *count : {&sizes.invoices, &sizes.products, &sizes.customers, &sizes.debtors,
                       &sizes.payments, &sizes.expenses, &sizes.stockLog, &sizes.messages})
        *count = std::max(1, int(std::lround(*count * scale)));
    return sizes;
}

// Writes `count` documents in batches of 1,000; `write` adds document i to the batch.
void inBatches(docdb::Database &db, int count,
               const std::function<void(docdb::WriteBatch &, int)> &write)
{
    for (int start = 0; start < count; start += 1000) {
        docdb::WriteBatch batch = db.batch();
        for (int i = start; i < std::min(count, start + 1000); ++i)
            write(batch, i);
        QCoro::waitFor(batch.commit());
    }
}

} // namespace

BigShop &BigShop::instance()
{
    static BigShop shop;
    return shop;
}

BigShopSizes BigShop::plannedSizes()
{
    return scaledSizes();
}

BigShop::BigShop() : m_sizes(scaledSizes()), m_engine(engine::EngineProject::forDataFolder())
{
    host::registerBuiltInPlugins(m_engine);
    m_backend = m_engine.serviceAs<backend::Backend>(QString::fromLatin1(backend::kPluginName));
    backend::BackendOptions options;
    options.dataDir = m_dir.path();
    m_backend->initializeDefaultApp(options);
    AppServices::install(m_backend, nullptr);
    m_db = m_backend->defaultApp()->database();
    m_filledAt = QDateTime::currentDateTime();
    fill();
}

BigShop::~BigShop()
{
    AppServices::reset();
}

QString BigShop::storeId() const
{
    return kStoreId;
}

QString BigShop::storePath() const
{
    return QStringLiteral("stores/") + kStoreId;
}

QString BigShop::productId(int n)
{
    return QStringLiteral("product%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString BigShop::productName(int n)
{
    return QStringLiteral("منتج رقم %1").arg(n);
}

QString BigShop::customerPhone(int n)
{
    return QStringLiteral("0770%1").arg(n, 7, 10, QLatin1Char('0'));
}

QString BigShop::customerName(int n)
{
    return QStringLiteral("زبون %1").arg(n);
}

QList<InvoiceItem> BigShop::saleLines(qint64 n, const BigShopSizes &sizes)
{
    QList<InvoiceItem> lines;
    for (int i = 0; i < 3; ++i) {
        const int p = int((n * 7 + i * 13) % sizes.products);
        lines.append({productId(p), productName(p), 2500, 1800, 1 + i});
    }
    return lines;
}

Invoice BigShop::invoice(qint64 n, const BigShopSizes &sizes)
{
    Invoice invoice;
    invoice.items = saleLines(n, sizes);
    invoice.total = 15000;
    // One sale in five on credit, to one of the debtors; the others store empty customer texts
    // as the point of sale does.
    const bool credit = n % 5 == 0;
    const int customer = int(n % sizes.debtors);
    invoice.paidAmount = credit ? 5000 : 15000;
    invoice.paymentMethod = PaymentMethod(n % 3);
    invoice.customerName = credit ? customerName(customer) : QString();
    invoice.customerPhone = credit ? customerPhone(customer) : QString();
    invoice.soldByName = QStringLiteral("الموظف");
    return invoice;
}

docdb::Value BigShop::datedAt(qint64 i, qint64 count) const
{
    const qint64 secondsBack = 5 + (count - 1 - i) * kYearSeconds / std::max<qint64>(count, 1);
    return docdb::Timestamp::fromDateTime(m_filledAt.addSecs(-secondsBack));
}

void BigShop::fill()
{
    fillCatalogueAndCustomers();
    fillInvoices();
    fillSideRecords();
}

void BigShop::fillCatalogueAndCustomers()
{
    docdb::WriteBatch shop = m_db.batch();
    Store store;
    store.storeName = QStringLiteral("محل الاختبار الكبير");
    store.ownerName = QStringLiteral("صاحب المحل");
    store.managerUsername = QStringLiteral("bigshop");
    store.ownerPhone = QStringLiteral("07700000000");
    shop.set(m_db.document(storePath()), store.toDoc(QStringLiteral("admin")));
    QCoro::waitFor(shop.commit());

    inBatches(m_db, m_sizes.products, [this](docdb::WriteBatch &batch, int p) {
        Product product;
        product.name = productName(p);
        product.category = QStringLiteral("مواد");
        product.price = 2500;
        product.cost = 1800;
        // A few low on stock, as a real shop has.
        product.quantity = p % 50 == 0 ? 2 : 1000000;
        docdb::Map data = product.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(p, m_sizes.products);
        batch.set(m_db.document(storePath() + "/products/" + productId(p)), data);
    });
    inBatches(m_db, m_sizes.customers, [this](docdb::WriteBatch &batch, int c) {
        Customer customer;
        customer.name = customerName(c);
        customer.phone = customerPhone(c);
        customer.debt = c < m_sizes.debtors ? 10000 + (c % 97) * 500 : 0;
        customer.ordersCount = c < m_sizes.debtors ? 1 + c % 7 : 0;
        docdb::Map data = customer.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(c, m_sizes.customers);
        batch.set(m_db.document(storePath() + "/customers/c" + QString::number(c)), data);
    });
}

void BigShop::fillInvoices()
{
    inBatches(m_db, m_sizes.invoices, [this](docdb::WriteBatch &batch, int n) {
        docdb::Map data = invoice(n).toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.invoices);
        batch.set(m_db.document(storePath() + "/invoices/i" + QString::number(n)), data);
    });
}

void BigShop::fillSideRecords()
{
    inBatches(m_db, m_sizes.payments, [this](docdb::WriteBatch &batch, int n) {
        const int c = n % m_sizes.debtors;
        docdb::Map data = DebtPayment{QStringLiteral("c") + QString::number(c), customerName(c),
                                      double(1000 + (n % 9) * 250), std::nullopt}
                              .toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.payments);
        batch.set(m_db.document(storePath() + "/payments/p" + QString::number(n)), data);
    });
    inBatches(m_db, m_sizes.expenses, [this](docdb::WriteBatch &batch, int n) {
        Expense expense;
        expense.amount = 5000 + (n % 13) * 1000;
        expense.category = ExpenseCategory(n % 5);
        if (n % 2 == 0)
            expense.note = QStringLiteral("مصروف رقم %1").arg(n);
        docdb::Map data = expense.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.expenses);
        batch.set(m_db.document(storePath() + "/expenses/e" + QString::number(n)), data);
    });
    inBatches(m_db, m_sizes.stockLog, [this](docdb::WriteBatch &batch, int n) {
        const int p = n % m_sizes.products;
        InventoryLogEntry entry;
        entry.productId = productId(p);
        entry.productName = productName(p);
        entry.type = InventoryLogType(n % 4);
        entry.quantityDelta = entry.type == InventoryLogType::deleted ? std::nullopt
                                                                      : std::optional<qint64>(5);
        docdb::Map data = entry.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.stockLog);
        batch.set(m_db.document(storePath() + "/inventoryLog/l" + QString::number(n)), data);
    });
    inBatches(m_db, m_sizes.messages, [this](docdb::WriteBatch &batch, int n) {
        ChatMessage message;
        message.fromAdmin = n % 2 == 1;
        message.text = QStringLiteral("رسالة رقم %1").arg(n);
        message.senderName = message.fromAdmin ? QStringLiteral("الإدارة")
                                               : QStringLiteral("صاحب المحل");
        message.readByAdmin = true;
        message.readByStore = true;
        docdb::Map data = message.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.messages);
        batch.set(m_db.document(storePath() + "/messages/m" + QString::number(n)), data);
    });
}

} // namespace zelvanor::bench
