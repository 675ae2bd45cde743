/*
 * Builds one shared shop for the benchmarks. The constructor starts the engine with its built-in
 * plugins, opens a backend in its own data folder, installs the app services and fills the store
 * at the sizes from scaledSizes. The static helpers derive product and customer ids, names,
 * phones, sale lines and whole invoices from a number alone, so a benchmark can rebuild any stored
 * invoice without reading it back.
 */
#include "benchmarks/support/big_shop.h"

#include "benchmarks/support/big_shop_fill.h"

#include "app/app_services.h"
#include "host/common/builtin_plugins.h"

#include <QCoro/QCoroTask>

#include <cmath>

namespace zelvanor::bench {

namespace {

const QString kStoreId = QStringLiteral("bigshop");

BigShopSizes scaledSizes()
{
    BigShopSizes sizes;
    bool ok = false;
    const double scale = qEnvironmentVariable("ZELVANOR_BIG_SHOP_SCALE").toDouble(&ok);
    // A missing or unparseable scale, or one that is not between 0 and 1, keeps the full sizes;
    // NaN fails scale > 0 and lands here too.
    if (!ok || !(scale > 0) || scale >= 1)
        return sizes;
    for (int *count : {&sizes.invoices, &sizes.products, &sizes.customers, &sizes.debtors,
                       &sizes.payments, &sizes.expenses, &sizes.stockLog, &sizes.messages})
        *count = std::max(1, int(std::lround(*count * scale)));
    return sizes;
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
    BigShopFill(m_db, storePath(), m_sizes, m_filledAt).run();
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
        // Three lines per sale, stepping 7 products per sale and 13 per line, wrapped into the
        // product range: sale 2 in a 100-product shop takes products 14, 27 and 40.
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
    // The method cycles through the enum's first three values as n grows.
    invoice.paymentMethod = PaymentMethod(n % 3);
    invoice.customerName = credit ? customerName(customer) : QString();
    invoice.customerPhone = credit ? customerPhone(customer) : QString();
    invoice.soldByName = QStringLiteral("الموظف");
    return invoice;
}

} // namespace zelvanor::bench
