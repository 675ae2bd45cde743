/*
 * Checks that a product operation succeeds once its product write lands, whatever happens to its
 * inventory log entry and its expense. SetUp installs a RefusingBackend over the embedded engine
 * as the app's backend. Service writes then pass through a FailingWritesEngine that can refuse
 * chosen collections and records the collection each write asked for, while put, get and all read
 * the engine directly. Each case takes a Mark, refuses some collections, runs the operation, and
 * compares the new records and requested collections against the case.
 */
#include "app/services/store_data_service.h"
#include "tests/app/services/refusing_backend.h"
#include "tests/app/services/shop_backend.h"

using namespace zelvanor;
using zelvanor::testing::FailingWritesEngine;

namespace {

const QString kShop = QStringLiteral("stores/shop1");
const QString kProducts = kShop + "/products";
const QString kLog = kShop + "/inventoryLog";
const QString kExpenses = kShop + "/expenses";

// Which side records a case refuses, and which of the two must still be written.
struct SideFailure
{
    const char *name;
    QStringList refused;
    bool logWritten;
    bool expenseWritten;
};

// Each case's refused list must replace the previous one, since the second case refuses only
// expenses yet expects the log entry.
const SideFailure kSideFailures[] = {
    {"stock log refused", {kLog}, false, true},
    {"expense refused", {kExpenses}, true, false},
    {"both refused", {kLog, kExpenses}, false, false},
};

// The service writes through an engine that can refuse chosen collections; the checks read
// the same data straight from the embedded engine.
class StoreSideRecordsTest : public zelvanor::testing::ShopBackendTest
{
protected:
    void SetUp() override
    {
        ShopBackendTest::SetUp();
        m_refusing = std::make_unique<zelvanor::testing::RefusingBackend>(db().enginePointer());
        AppServices::install(m_refusing->backend(), nullptr);
    }
    void TearDown() override
    {
        // The app's backend is reset before the refusing backend it uses is destroyed; the base
        // fixture tears down last.
        AppServices::reset();
        m_refusing.reset();
        ShopBackendTest::TearDown();
    }

    FailingWritesEngine &engine() { return m_refusing->engine(); }
    void putProduct(const QString &id)
    {
        put(kProducts + "/" + id, Product{{}, "شاي", "مواد", 1500, 1000, 4, 3, {}}.toDoc());
    }
    QList<InventoryLogEntry> logEntries()
    {
        QList<InventoryLogEntry> entries;
        for (const auto &doc : all(kLog))
            entries.append(InventoryLogEntry::fromDoc(doc));
        return entries;
    }
    qsizetype expenseCount() { return all(kExpenses).size(); }

    // The counts an operation's side records are measured against.
    struct Mark
    {
        qsizetype log;
        qsizetype expenses;
        qsizetype requests;
    };
    Mark mark()
    {
        // A snapshot taken before an operation; requests is the length of the request list so far,
        // so mid() below keeps only this operation's writes.
        return {logEntries().size(), expenseCount(), engine().requestedCollections().size()};
    }
    void expectSideRecords(const Mark &before, const SideFailure &c)
    {
        // Each side record adds exactly one document when not refused and none when refused.
        EXPECT_EQ(logEntries().size() - before.log, c.logWritten ? 1 : 0);
        EXPECT_EQ(expenseCount() - before.expenses, c.expenseWritten ? 1 : 0);
        // The product, then its log entry, then the expense, each tried even after a refusal.
        EXPECT_EQ(engine().requestedCollections().mid(before.requests),
                  (QStringList{kProducts, kLog, kExpenses}));
    }

    StoreDataService service{QStringLiteral("shop1")};

private:
    std::unique_ptr<zelvanor::testing::RefusingBackend> m_refusing;
};

} // namespace

TEST_F(StoreSideRecordsTest, AddingSucceedsWithTheProductWrittenWhateverHappensToItsSideRecords)
{
    for (const SideFailure &c : kSideFailures) {
        SCOPED_TRACE(c.name);
        const Mark before = mark();
        engine().refuseWritesUnder(c.refused);

        QString id;
        // A throw here fails the case: side refusals must not reach the caller.
        ASSERT_NO_THROW(id = run(service.addProduct("قهوة", "مواد", 3000, 2500, 10, 2)));
        const docdb::DocumentSnapshot doc = get(kProducts + "/" + id);
        ASSERT_TRUE(doc.exists);
        EXPECT_EQ(Product::fromDoc(doc).quantity, 10);
        expectSideRecords(before, c);
    }
}

TEST_F(StoreSideRecordsTest, RestockingSucceedsWithTheStockAddedWhateverHappensToItsSideRecords)
{
    putProduct("p1");
    qint64 expected = 4;
    for (const SideFailure &c : kSideFailures) {
        SCOPED_TRACE(c.name);
        const Mark before = mark();
        engine().refuseWritesUnder(c.refused);

        ASSERT_NO_THROW(run(service.restockProduct("p1", "شاي", 5, 1200, 1800)));
        // Stock grows by 5 in each case: 9, 14, then 19.
        expected += 5;
        const Product p = Product::fromDoc(get(kProducts + "/p1"));
        EXPECT_EQ(p.quantity, expected);
        EXPECT_EQ(p.cost, 1200);
        EXPECT_EQ(p.price, 1800);
        expectSideRecords(before, c);
    }
}

TEST_F(StoreSideRecordsTest, EditingAndDeletingSucceedWhenTheStockLogIsRefused)
{
    putProduct("p1");
    putProduct("p2");
    engine().refuseWritesUnder({kLog});

    ASSERT_NO_THROW(run(service.updateProduct("p1", "شاي أخضر", "مشروبات", 1750, 1100, 4, 9, 2)));
    const Product edited = Product::fromDoc(get(kProducts + "/p1"));
    EXPECT_EQ(edited.name, "شاي أخضر");
    EXPECT_EQ(edited.quantity, 9);

    ASSERT_NO_THROW(run(service.deleteProduct("p2", "شاي")));
    EXPECT_FALSE(get(kProducts + "/p2").exists);

    EXPECT_TRUE(logEntries().isEmpty());
    EXPECT_EQ(expenseCount(), 0); // an edit never records a purchase
    // Edit and delete each ask for the product and then the log, and never for the expenses.
    EXPECT_EQ(engine().requestedCollections(), (QStringList{kProducts, kLog, kProducts, kLog}));
}

TEST_F(StoreSideRecordsTest, ARefusedProductWriteFailsTheOperationAndTriesNoSideRecord)
{
    putProduct("p1");
    engine().refuseWritesUnder({kProducts});

    EXPECT_THROW(run(service.addProduct("قهوة", "مواد", 3000, 2500, 10, 2)), docdb::DbError);
    EXPECT_THROW(run(service.restockProduct("p1", "شاي", 5, 1200, 1800)), docdb::DbError);
    // p1 keeps its stock of 4, and the refused add created no second product.
    EXPECT_EQ(Product::fromDoc(get(kProducts + "/p1")).quantity, 4);
    EXPECT_EQ(all(kProducts).size(), 1);
    // Each operation stopped at its refused product write, with no log or expense request after
    // it.
    EXPECT_EQ(engine().requestedCollections(), (QStringList{kProducts, kProducts}));
    EXPECT_TRUE(logEntries().isEmpty());
    EXPECT_EQ(expenseCount(), 0);
}
