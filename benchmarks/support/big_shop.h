#pragma once

#include "app/models/invoice.h"
#include "engine/engine.h"
#include "plugins/backend_core/backend.h"
#include "plugins/document_db/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zelvanor::bench {

// How many records of each kind the big shop holds.
struct BigShopSizes
{
    int invoices = 100000; // three lines each, one in five on credit
    int products = 2000;
    int customers = 5000;
    int debtors = 2000; // the first customers owe
    int payments = 20000;
    int expenses = 10000;
    int stockLog = 50000;
    int messages = 5000;
};

// One shop with a year of records, stored through the real plug-ins in a temporary folder and
// filled once per process; the application's services are installed on it, so screens and
// services built with storeId() read it. Records are dated evenly over the year before the fill,
// the newest a few seconds before it, so every screen's "today" holds some of each.
// ZELVANOR_BIG_SHOP_SCALE (e.g. 0.1) shrinks every count for a quick run.
class BigShop
{
public:
    static BigShop &instance();
    // The counts a fill would use (scaled by the environment), without filling anything.
    static BigShopSizes plannedSizes();

    const BigShopSizes &sizes() const { return m_sizes; }
    QString storeId() const;
    QString storePath() const; // "stores/<id>"
    docdb::Database &db() { return m_db; }
    std::shared_ptr<backend::Backend> backend() const { return m_backend; }
    QDateTime filledAt() const { return m_filledAt; }

    static QString productId(int n);
    static QString productName(int n);
    static QString customerPhone(int n);
    static QString customerName(int n);
    // The lines of sale number n: three products, spread over the catalogue.
    static QList<InvoiceItem> saleLines(qint64 n, const BigShopSizes &sizes);
    QList<InvoiceItem> saleLines(qint64 n) const { return saleLines(n, m_sizes); }
    // Sale number n as stored (no createdAt: the fill dates it).
    static Invoice invoice(qint64 n, const BigShopSizes &sizes);
    Invoice invoice(qint64 n) const { return invoice(n, m_sizes); }

    ~BigShop();

private:
    BigShop();

    BigShopSizes m_sizes;
    QTemporaryDir m_dir;
    engine::Engine m_engine;
    std::shared_ptr<backend::Backend> m_backend;
    docdb::Database m_db;
    QDateTime m_filledAt;
};

} // namespace zelvanor::bench
