#pragma once

#include "app/app_services.h"
#include "app/services/store_data_service.h"
#include "plugins/backend_core/backend.h"
#include "plugins/document_db/database.h"
#include "tests/app/widgets/recording_url_opener.h"
#include "tests/support/temp_backend.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zelvanor::testing {

// Accepts WhatsApp links and runs a hook at the moment one is opened.
class WhatsappUrlOpener : public RecordingUrlOpener
{
public:
    WhatsappUrlOpener() { acceptedSchemes = {QStringLiteral("whatsapp")}; }

    QCoro::Task<bool> open(QUrl url) override
    {
        if (onOpen)
            onOpen(url);
        co_return co_await RecordingUrlOpener::open(std::move(url));
    }

    std::function<void(const QUrl &)> onOpen;
};

// A shop on the real embedded engine, installed as the application's services with a
// recording URL opener, and the service's live lists watched the way other screens see them.
class SalesShopTest : public ::testing::Test
{
protected:
    static inline const QString kStore = QStringLiteral("store-pos");

    void SetUp() override
    {
        m_backend = std::make_unique<TempBackend>();
        opener = std::make_shared<WhatsappUrlOpener>();
        AppServices::install(m_backend->backendPointer(), opener);
        m_watches.push_back(
            service.watchProducts([this](const QList<Product> &list) { products = list; }));
        m_watches.push_back(
            service.watchCustomers([this](const QList<Customer> &list) { customers = list; }));
        m_watches.push_back(
            service.watchInvoices([this](const QList<Invoice> &list) { invoices = list; }));
    }
    void TearDown() override
    {
        m_watches.clear();
        AppServices::reset();
        m_backend.reset();
    }

    QString addProduct(const QString &name, double price, qint64 quantity,
                       const QString &category = QStringLiteral("راوترات"))
    {
        return QCoro::waitFor(service.addProduct(name, category, price, price / 2, quantity, 3));
    }
    std::optional<Product> liveProduct(const QString &id) const
    {
        for (const Product &p : products) {
            if (p.id == id)
                return p;
        }
        return std::nullopt;
    }
    // Writes a document as it is, past the service (records of other days, other devices).
    void setDocument(const QString &path, const docdb::Map &data)
    {
        QCoro::waitFor(m_backend->defaultApp().database().document(path).set(data));
    }
    void deleteDocument(const QString &path)
    {
        QCoro::waitFor(m_backend->defaultApp().database().document(path).remove());
    }
    QString databaseFile() const { return backend::embeddedDatabaseFile(m_backend->options()); }
    // Read straight from the database, not through a live list.
    qsizetype documentsIn(const QString &collection) const
    {
        const docdb::Database db = m_backend->defaultApp().database();
        return QCoro::waitFor(
                   db.collection(QStringLiteral("stores/%1/%2").arg(kStore, collection)).get())
            .documents.size();
    }

    StoreDataService service{kStore};
    std::shared_ptr<WhatsappUrlOpener> opener;
    QList<Product> products;
    QList<Customer> customers;
    QList<Invoice> invoices;

private:
    std::unique_ptr<TempBackend> m_backend;
    std::vector<Subscription> m_watches;
};

} // namespace zelvanor::testing
