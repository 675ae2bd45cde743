/*
 * Writes one store's benchmark data into a document database under a given store path: the store
 * document first, then products and customers, then invoices, then payments, expenses, stock log
 * entries and messages. Every collection goes through inBatches, in commits of up to 1,000
 * documents, and each commit is waited on before the next batch starts. Each record's createdAt
 * comes from datedAt, which spreads the records of one collection over the year before m_filledAt
 * by their index. Record contents come from index arithmetic and BigShop's static helpers, so the
 * ids built here match the ids BigShop hands out.
 */
#include "benchmarks/support/big_shop_fill.h"

#include "app/models/chat_message.h"
#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/expense.h"
#include "app/models/inventory_log.h"
#include "app/models/product.h"
#include "app/models/store.h"
#include "benchmarks/support/big_shop.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace zelvanor::bench {

namespace {

// A 365-day year in seconds, with no leap day; datedAt spreads each collection over this span.
constexpr qint64 kYearSeconds = 365LL * 86400;

// Writes `count` documents in batches of 1,000; `write` adds document i to the batch.
void inBatches(docdb::Database &db, int count,
               const std::function<void(docdb::WriteBatch &, int)> &write)
{
    // A count of 2,500 gives commits of 1,000, 1,000 and 500; a count of zero or less commits
    // nothing.
    for (int start = 0; start < count; start += 1000) {
        docdb::WriteBatch batch = db.batch();
        for (int i = start; i < std::min(count, start + 1000); ++i)
            write(batch, i);
        // Blocks until this batch is committed, so batches land one after another and the whole
        // collection is stored when inBatches returns.
        QCoro::waitFor(batch.commit());
    }
}

} // namespace

BigShopFill::BigShopFill(docdb::Database &db, QString storePath, BigShopSizes sizes,
                         QDateTime filledAt)
    : m_db(db), m_storePath(std::move(storePath)), m_sizes(sizes), m_filledAt(std::move(filledAt))
{
}

// Index count - 1 is the newest, five seconds before the fill, and index 0 is the oldest, almost a
// year back.
docdb::Value BigShopFill::datedAt(qint64 i, qint64 count) const
{
    // Multiplying before dividing keeps the spacing to the second. With count 4, index 0 goes back
    // 5 + 3 * 31,536,000 / 4 = 23,652,005 seconds and index 3 goes back only 5; the max guards a
    // zero count.
    const qint64 secondsBack = 5 + (count - 1 - i) * kYearSeconds / std::max<qint64>(count, 1);
    return docdb::Timestamp::fromDateTime(m_filledAt.addSecs(-secondsBack));
}

// The store document goes first, so it exists before the records beneath its path.
void BigShopFill::run()
{
    fillStoreDocument();
    fillRecords();
}

void BigShopFill::fillRecords()
{
    fillCatalogueAndCustomers();
    fillInvoices();
    fillSideRecords();
}

// Written in a batch of its own at the store path itself, apart from the record collections.
void BigShopFill::fillStoreDocument()
{
    docdb::WriteBatch shop = m_db.batch();
    Store store;
    store.storeName = QStringLiteral("محل الاختبار الكبير");
    store.ownerName = QStringLiteral("صاحب المحل");
    store.managerUsername = QStringLiteral("bigshop");
    store.ownerPhone = QStringLiteral("07700000000");
    shop.set(m_db.document(m_storePath), store.toDoc(QStringLiteral("admin")));
    QCoro::waitFor(shop.commit());
}

void BigShopFill::fillCatalogueAndCustomers()
{
    // With 2,000 products, indices 0, 50, 100 and so on give 40 products at quantity 2; all the
    // others hold a million.
    inBatches(m_db, m_sizes.products, [this](docdb::WriteBatch &batch, int p) {
        Product product;
        product.name = BigShop::productName(p);
        product.category = QStringLiteral("مواد");
        product.price = 2500;
        product.cost = 1800;
        // A few low on stock, as a real shop has.
        product.quantity = p % 50 == 0 ? 2 : 1000000;
        docdb::Map data = product.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(p, m_sizes.products);
        // Products are keyed by BigShop::productId, the same helper the stock log uses, so each
        // log entry names an existing product.
        batch.set(m_db.document(m_storePath + "/products/" + BigShop::productId(p)), data);
    });
    inBatches(m_db, m_sizes.customers, [this](docdb::WriteBatch &batch, int c) {
        Customer customer;
        customer.name = BigShop::customerName(c);
        customer.phone = BigShop::customerPhone(c);
        // Only the first `debtors` customers owe. Customer 3 owes 10,000 + 3 * 500 = 11,500, and
        // the highest debt is 58,000, at c % 97 == 96; their order counts run from 1 to 7.
        customer.debt = c < m_sizes.debtors ? 10000 + (c % 97) * 500 : 0;
        customer.ordersCount = c < m_sizes.debtors ? 1 + c % 7 : 0;
        docdb::Map data = customer.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(c, m_sizes.customers);
        // The id "c<n>" is the one payments build for their customer, so every payment points at a
        // debtor written here.
        batch.set(m_db.document(m_storePath + "/customers/c" + QString::number(c)), data);
    });
}

void BigShopFill::fillInvoices()
{
    inBatches(m_db, m_sizes.invoices, [this](docdb::WriteBatch &batch, int n) {
        // The fill adds createdAt to the document from BigShop::invoice, since that model carries
        // none.
        docdb::Map data = BigShop::invoice(n, m_sizes).toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.invoices);
        batch.set(m_db.document(m_storePath + "/invoices/i" + QString::number(n)), data);
    });
}

void BigShopFill::fillSideRecords()
{
    inBatches(m_db, m_sizes.payments, [this](docdb::WriteBatch &batch, int n) {
        // Payments cycle through the debtors: 20,000 payments over 2,000 debtors gives each debtor
        // ten, of 1,000 to 3,000 each in steps of 250.
        const int c = n % m_sizes.debtors;
        docdb::Map data =
            DebtPayment{QStringLiteral("c") + QString::number(c), BigShop::customerName(c),
                        double(1000 + (n % 9) * 250), std::nullopt}
                .toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.payments);
        batch.set(m_db.document(m_storePath + "/payments/p" + QString::number(n)), data);
    });
    inBatches(m_db, m_sizes.expenses, [this](docdb::WriteBatch &batch, int n) {
        Expense expense;
        // Amounts run from 5,000 to 17,000. Categories cycle through the first five
        // ExpenseCategory values, and only even-numbered expenses carry a note.
        expense.amount = 5000 + (n % 13) * 1000;
        expense.category = ExpenseCategory(n % 5);
        if (n % 2 == 0)
            expense.note = QStringLiteral("مصروف رقم %1").arg(n);
        docdb::Map data = expense.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.expenses);
        batch.set(m_db.document(m_storePath + "/expenses/e" + QString::number(n)), data);
    });
    inBatches(m_db, m_sizes.stockLog, [this](docdb::WriteBatch &batch, int n) {
        // Entries cycle over the catalogue and over the first four InventoryLogType values;
        // deleted entries carry no quantity change, the others carry 5.
        const int p = n % m_sizes.products;
        InventoryLogEntry entry;
        entry.productId = BigShop::productId(p);
        entry.productName = BigShop::productName(p);
        entry.type = InventoryLogType(n % 4);
        entry.quantityDelta =
            entry.type == InventoryLogType::deleted ? std::nullopt : std::optional<qint64>(5);
        docdb::Map data = entry.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.stockLog);
        batch.set(m_db.document(m_storePath + "/inventoryLog/l" + QString::number(n)), data);
    });
    inBatches(m_db, m_sizes.messages, [this](docdb::WriteBatch &batch, int n) {
        ChatMessage message;
        // Odd-numbered messages come from the admin side, even ones from the store, and every
        // message is marked read on both sides.
        message.fromAdmin = n % 2 == 1;
        message.text = QStringLiteral("رسالة رقم %1").arg(n);
        message.senderName =
            message.fromAdmin ? QStringLiteral("الإدارة") : QStringLiteral("صاحب المحل");
        message.readByAdmin = true;
        message.readByStore = true;
        docdb::Map data = message.toDoc();
        data[QStringLiteral("createdAt")] = datedAt(n, m_sizes.messages);
        batch.set(m_db.document(m_storePath + "/messages/m" + QString::number(n)), data);
    });
}

} // namespace zelvanor::bench
