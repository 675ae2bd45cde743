/*
 * Covers the StoreDataService operations that write a product of shop1 together with its side
 * records: adding, restocking, editing and deleting, each logged in inventoryLog. Adding and
 * restocking also record the purchase as an inventory expense when both the quantity and the cost
 * are positive, and record none when either is zero or the quantity is negative. Expenses are
 * added and deleted by id, and a backup stores the shop's three counts. Each test calls the
 * service, then reads the stored documents back through the fixture's helpers and decodes them
 * with the models' fromDoc.
 */
#include "app/services/store_data_service.h"
#include "tests/app/services/shop_backend.h"

#include <algorithm>

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;

namespace {

const QString kShop = QStringLiteral("stores/shop1");

class StoreProductsTest : public zelvanor::testing::ShopBackendTest
{
protected:
    StoreDataService service{QStringLiteral("shop1")};

    QList<InventoryLogEntry> logEntries()
    {
        QList<InventoryLogEntry> entries;
        for (const auto &doc : all(kShop + "/inventoryLog"))
            entries.append(InventoryLogEntry::fromDoc(doc));
        return entries;
    }
    QList<docdb::DocumentSnapshot> logDocs() { return all(kShop + "/inventoryLog"); }
    QList<Expense> expenses()
    {
        QList<Expense> list;
        for (const auto &doc : all(kShop + "/expenses"))
            list.append(Expense::fromDoc(doc));
        return list;
    }
    Product product(const QString &id) { return Product::fromDoc(get(kShop + "/products/" + id)); }
};

} // namespace

TEST_F(StoreProductsTest, AddingAProductLogsItAndRecordsThePurchase)
{
    // The arguments are name, category, price 2000, cost 2500, quantity 10 and reorder level 4, as
    // the checks below confirm.
    const QString id = run(service.addProduct("شاي", "مواد", 2000, 2500, 10, 4));
    ASSERT_FALSE(id.isEmpty());
    const docdb::DocumentSnapshot doc = get(kShop + "/products/" + id);
    ASSERT_TRUE(doc.exists);
    EXPECT_TRUE(doc.data["createdAt"].isTimestamp());
    const Product p = Product::fromDoc(doc);
    EXPECT_EQ(p.name, "شاي");
    EXPECT_EQ(p.category, "مواد");
    EXPECT_EQ(p.price, 2000);
    EXPECT_EQ(p.cost, 2500);
    EXPECT_EQ(p.quantity, 10);
    EXPECT_EQ(p.reorderLevel, 4);

    const auto log = logDocs();
    ASSERT_EQ(log.size(), 1);
    // The delta is stored as an integer, not a double.
    EXPECT_TRUE(log[0].data["quantityDelta"].isInteger());
    const InventoryLogEntry entry = InventoryLogEntry::fromDoc(log[0]);
    EXPECT_EQ(entry.productId, id);
    EXPECT_EQ(entry.productName, "شاي");
    EXPECT_EQ(entry.type, InventoryLogType::added);
    EXPECT_EQ(entry.quantityDelta, 10);
    EXPECT_FALSE(entry.note);

    const auto spent = expenses();
    ASSERT_EQ(spent.size(), 1);
    // The purchase amount is cost times quantity, 2500 x 10 = 25000, and the note names the
    // product and the count.
    EXPECT_DOUBLE_EQ(spent[0].amount, 25000);
    EXPECT_EQ(spent[0].category, ExpenseCategory::inventory);
    EXPECT_EQ(spent[0].note, "شراء بضاعة: شاي x10");
}

TEST_F(StoreProductsTest, AddingWithoutStockOrCostRecordsNoPurchase)
{
    const struct
    {
        qint64 quantity;
        double cost;
    } cases[] = {{0, 2500}, {10, 0}, {-3, 2500}};
    for (const auto &c : cases)
        run(service.addProduct("x", "", 100, c.cost, c.quantity, 3));
    EXPECT_TRUE(expenses().isEmpty());
    // Every add still logs, with the quantity as its delta even when it is 0 or -3; value_or(99)
    // turns a missing delta into a value the expected list lacks, and sorting keeps the check
    // independent of document order.
    auto entries = logEntries();
    ASSERT_EQ(entries.size(), 3);
    QList<qint64> deltas;
    for (const auto &e : entries)
        deltas.append(e.quantityDelta.value_or(99));
    std::sort(deltas.begin(), deltas.end());
    EXPECT_EQ(deltas, (QList<qint64>{-3, 0, 10}));
}

TEST_F(StoreProductsTest, RestockingAddsStockSetsPricesAndRecordsAPurchaseOnlyWhenPaid)
{
    // Stock starts at 4, so the cases below take it to 4, 9 and 14.
    put(kShop + "/products/p1", Product{{}, "شاي", "مواد", 1500, 1000, 4, 3, {}}.toDoc());
    const struct
    {
        qint64 added;
        double cost;
        double price;
        qint64 quantityAfter;
        const char *note; // nullptr: no expense
        double amount;
    } cases[] = {
        {0, 1100, 1600, 4, nullptr, 0}, // 0 units: prices change, delta 0, no expense
        {5, 0, 1700, 9, nullptr, 0},    // cost 0: no expense
        {5, 1200, 1800, 14, "تزويد مخزون: شاي x5", 6000},
    };
    // Only the third case pays for stock, 5 x 1200 = 6000; the first two still set the new prices
    // and log.
    qsizetype expensesSoFar = 0;
    for (const auto &c : cases) {
        run(service.restockProduct("p1", "شاي", c.added, c.cost, c.price));
        const Product p = product("p1");
        EXPECT_EQ(p.quantity, c.quantityAfter);
        EXPECT_EQ(p.cost, c.cost);
        EXPECT_EQ(p.price, c.price);
        EXPECT_EQ(p.name, "شاي");
        if (c.note) {
            ++expensesSoFar;
            const auto spent = expenses();
            ASSERT_EQ(spent.size(), expensesSoFar);
            // At most one expense is written in these cases, so spent[0] is that one.
            EXPECT_EQ(spent[0].note, QString::fromUtf8(c.note));
            EXPECT_DOUBLE_EQ(spent[0].amount, c.amount);
            EXPECT_EQ(spent[0].category, ExpenseCategory::inventory);
        }
        EXPECT_EQ(expenses().size(), expensesSoFar) << c.added << " at " << c.cost;
    }
    const auto entries = logEntries();
    ASSERT_EQ(entries.size(), 3);
    QList<qint64> deltas;
    for (const auto &e : entries) {
        EXPECT_EQ(e.type, InventoryLogType::restocked);
        EXPECT_EQ(e.productId, "p1");
        deltas.append(e.quantityDelta.value_or(99));
    }
    std::sort(deltas.begin(), deltas.end());
    // Every restock logs, and the zero-unit one carries delta 0 rather than no delta.
    EXPECT_EQ(deltas, (QList<qint64>{0, 5, 5}));
}

TEST_F(StoreProductsTest, EditingWritesTheTypedQuantityAndLogsTheDifference)
{
    put(kShop + "/products/p1", Product{{}, "شاي", "مواد", 1500, 1000, 4, 3, {}}.toDoc());
    const docdb::Timestamp createdAt =
        get(kShop + "/products/p1").data["createdAt"].timestampValue();

    // Unchanged quantity: an entry without a delta.
    run(service.updateProduct("p1", "شاي أخضر", "مشروبات", 1750, 1100, 4, 4, 2));
    Product p = product("p1");
    EXPECT_EQ(p.name, "شاي أخضر");
    EXPECT_EQ(p.category, "مشروبات");
    EXPECT_EQ(p.price, 1750);
    EXPECT_EQ(p.cost, 1100);
    EXPECT_EQ(p.quantity, 4);
    EXPECT_EQ(p.reorderLevel, 2);
    // The edit keeps the original createdAt.
    EXPECT_EQ(get(kShop + "/products/p1").data["createdAt"].timestampValue(), createdAt);
    auto log = logDocs();
    ASSERT_EQ(log.size(), 1);
    // The key is present and holds null rather than being left out.
    EXPECT_TRUE(log[0].data.contains("quantityDelta"));
    EXPECT_TRUE(log[0].data["quantityDelta"].isNull());
    InventoryLogEntry entry = InventoryLogEntry::fromDoc(log[0]);
    EXPECT_EQ(entry.type, InventoryLogType::edited);
    EXPECT_EQ(entry.productName, "شاي أخضر");
    EXPECT_EQ(entry.note, "تعديل بيانات المنتج");

    // A sale meanwhile is overwritten by the typed quantity; the delta is against the dialog's.
    put(kShop + "/products/p1", Product{{}, "شاي أخضر", "مشروبات", 1750, 1100, 1, 2, {}}.toDoc());
    // The stored stock is 1, the dialog showed 4 and 12 is typed: 12 is written, and the delta is
    // 12 - 4 = 8, not 12 - 1 = 11.
    run(service.updateProduct("p1", "شاي أخضر", "مشروبات", 1750, 1100, 4, 12, 2));
    EXPECT_EQ(product("p1").quantity, 12);
    QList<std::optional<qint64>> deltas;
    for (const auto &e : logEntries())
        deltas.append(e.quantityDelta);
    EXPECT_TRUE(deltas.contains(std::optional<qint64>(8)));
    EXPECT_TRUE(expenses().isEmpty()); // an edit never records a purchase
}

TEST_F(StoreProductsTest, AFailedMainWriteWritesNoSideRecords)
{
    // Neither operation creates the missing product, and neither writes a log entry or an expense
    // after its failure.
    EXPECT_THROW(run(service.updateProduct("missing", "x", "", 1, 1, 0, 5, 3)), docdb::DbError);
    EXPECT_THROW(run(service.restockProduct("missing", "x", 5, 1000, 1500)), docdb::DbError);
    EXPECT_FALSE(get(kShop + "/products/missing").exists);
    EXPECT_TRUE(logDocs().isEmpty());
    EXPECT_TRUE(expenses().isEmpty());
}

TEST_F(StoreProductsTest, DeletingRemovesTheProductAndLogsIt)
{
    put(kShop + "/products/p1", Product{{}, "شاي", "مواد", 1500, 1000, 4, 3, {}}.toDoc());
    run(service.deleteProduct("p1", "شاي"));
    EXPECT_FALSE(get(kShop + "/products/p1").exists);
    const auto log = logDocs();
    ASSERT_EQ(log.size(), 1);
    // A deletion logs null for both the delta and the note.
    EXPECT_TRUE(log[0].data["quantityDelta"].isNull());
    EXPECT_TRUE(log[0].data["note"].isNull());
    const InventoryLogEntry entry = InventoryLogEntry::fromDoc(log[0]);
    EXPECT_EQ(entry.type, InventoryLogType::deleted);
    EXPECT_EQ(entry.productId, "p1");
    EXPECT_EQ(entry.productName, "شاي");
}

TEST_F(StoreProductsTest, ExpensesAreAddedAndDeletedById)
{
    // A missing note is stored as null, and the category is stored as its name in text.
    const QString rent = run(service.addExpense(ExpenseCategory::rent, std::nullopt, 300000));
    const QString power = run(service.addExpense(ExpenseCategory::utilities, "كهرباء", 45000));
    const docdb::DocumentSnapshot doc = get(kShop + "/expenses/" + rent);
    ASSERT_TRUE(doc.exists);
    EXPECT_TRUE(doc.data["note"].isNull());
    EXPECT_EQ(doc.data["category"].stringValue(), "rent");
    EXPECT_EQ(Expense::fromDoc(get(kShop + "/expenses/" + power)).note, "كهرباء");

    // Only the rent expense is removed; the utilities one keeps its id and amount.
    run(service.deleteExpense(rent));
    const auto left = expenses();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].id, power);
    EXPECT_EQ(left[0].amount, 45000);
}

TEST_F(StoreProductsTest, ABackupRecordsTheServersThreeCounts)
{
    // A backup of an empty shop records 0, 0 and 0.
    run(service.runBackup());
    auto backups = all(kShop + "/backups");
    ASSERT_EQ(backups.size(), 1);
    BackupRecord record = BackupRecord::fromDoc(backups[0]);
    EXPECT_EQ(record.productsCount, 0);
    EXPECT_EQ(record.customersCount, 0);
    EXPECT_EQ(record.invoicesCount, 0);
    EXPECT_TRUE(record.createdAt.has_value());

    for (const char *id : {"p1", "p2"})
        put(kShop + "/products/" + id, Product{}.toDoc());
    put(kShop + "/customers/c1", Customer{}.toDoc());
    for (const char *id : {"i1", "i2", "i3"})
        put(kShop + "/invoices/" + id, Invoice{}.toDoc());
    // Another shop's product must not be counted.
    put("stores/other/products/p9", Product{}.toDoc()); // another shop's
    run(service.runBackup());
    backups = all(kShop + "/backups");
    ASSERT_EQ(backups.size(), 2);
    const auto counts = [](const BackupRecord &r) {
        return QList<qint64>{r.productsCount, r.customersCount, r.invoicesCount};
    };
    // The two backups are compared as a set, so their order in the collection does not matter; the
    // counts are products, customers and invoices, 2, 1 and 3 for shop1.
    QList<QList<qint64>> seen = {counts(BackupRecord::fromDoc(backups[0])),
                                 counts(BackupRecord::fromDoc(backups[1]))};
    EXPECT_TRUE(seen.contains(QList<qint64>{2, 1, 3}));
    EXPECT_TRUE(seen.contains(QList<qint64>{0, 0, 0}));
}
