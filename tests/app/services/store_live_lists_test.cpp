/*
 * Checks the live lists StoreDataService delivers for shop1. Each watch call returns a
 * Subscription and, through the Deliveries callbacks, pushes a freshly decoded list whenever its
 * sub-collection changes. The tests fix the order: newest createdAt first, undated records last,
 * ties broken by id. They show that a new snapshot reuses the records of unchanged documents and
 * the texts those records repeat. An undecodable document delivers an error instead of a list
 * until it is rewritten, and dropping the Subscription stops deliveries. Data is written through
 * put, the service or the database directly, and each list is awaited with waitFor.
 */
#include "app/models/record_fields.h"
#include "app/services/store_data_service.h"
#include "tests/app/services/shop_backend.h"

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Timestamp;
using zelvanor::docdb::Value;
using zelvanor::testing::Deliveries;

namespace {

const QString kShop = QStringLiteral("stores/shop1");

class StoreLiveListsTest : public zelvanor::testing::ShopBackendTest
{
protected:
    StoreDataService service{QStringLiteral("shop1")};

    // An invoice recognisable by its total, written at a given time (or with none).
    void putInvoice(const QString &id, double total, std::optional<Value> createdAt)
    {
        Invoice invoice;
        invoice.items = {InvoiceItem{"p1", "شاي", total, 1, 1}};
        invoice.total = total;
        Map data = invoice.toDoc();
        // Starts from the model's own encoding, then overwrites createdAt or removes the key, so
        // both a null time and a missing one can be stored.
        if (createdAt)
            data["createdAt"] = *createdAt;
        else
            data.remove("createdAt");
        put(kShop + "/invoices/" + id, data);
    }

    static QList<double> totals(const QList<Invoice> &list)
    {
        QList<double> result;
        for (const Invoice &invoice : list)
            result.append(invoice.total);
        return result;
    }
};

// Three times exactly one day (86400 s) apart, so Monday < Tuesday < Wednesday in the sort.
const Timestamp kMonday{1'790'000'000, 0};
const Timestamp kTuesday{1'790'086'400, 0};
const Timestamp kWednesday{1'790'172'800, 0};

} // namespace

TEST_F(StoreLiveListsTest, ListsAreNewestFirstWithUndatedRecordsLast)
{
    putInvoice("a", 1, kTuesday);
    putInvoice("b", 2, std::nullopt); // written without a time
    putInvoice("c", 3, kWednesday);
    putInvoice("d", 4, Value()); // a null time
    putInvoice("e", 5, kMonday);
    putInvoice("f", 6, kTuesday); // same time as "a": by id, in the list's direction

    Deliveries<QList<Invoice>> got;
    Subscription sub = service.watchInvoices(got.onValue(), got.onError());
    ASSERT_TRUE(got.waitFor(1)) << got.errors.join("; ").toStdString();
    // Wednesday (3) comes first, then the Tuesday tie with f before a, then Monday (5); the null
    // time (d) and the missing one (b) both sort last, again by id in descending order.
    EXPECT_EQ(totals(got.values.last()), (QList<double>{3, 6, 1, 5, 4, 2}));

    // A sale lands first, with the server's time.
    put(kShop + "/products/p9", Product{}.toDoc());
    // p9 is stored first because checkout decrements every product on the sale and fails on a
    // missing one.
    run(service.checkout({InvoiceItem{"p9", "x", 7, 1, 1}}, 7, 7, PaymentMethod::cash, "", "",
                         "سارة"));
    ASSERT_TRUE(got.waitFor(2));
    const QList<Invoice> latest = got.values.last();
    EXPECT_EQ(totals(latest), (QList<double>{7, 3, 6, 1, 5, 4, 2}));
    ASSERT_TRUE(latest[0].createdAt.has_value());
    EXPECT_TRUE(got.errors.isEmpty());
}

TEST_F(StoreLiveListsTest, ANewSnapshotDecodesOnlyTheChangedDocuments)
{
    // Fifty invoices, old00 to old49, with totals 100 to 149 and times one second apart, so the
    // first list starts at old49.
    for (int i = 0; i < 50; ++i)
        putInvoice(QStringLiteral("old%1").arg(i, 2, 10, QLatin1Char('0')), 100 + i,
                   Timestamp{kMonday.seconds + i, 0});

    Deliveries<QList<Invoice>> got;
    Subscription sub = service.watchInvoices(got.onValue(), got.onError());
    ASSERT_TRUE(got.waitFor(1));
    const QList<Invoice> first = got.values.last();
    ASSERT_EQ(first.size(), 50);

    // Decoded records are recognised by their lines' storage, which a fresh decode never shares.
    auto sharedWith = [](const QList<Invoice> &a, const QList<Invoice> &b) {
        QSet<const InvoiceItem *> before;
        for (const Invoice &inv : b)
            before.insert(inv.items.constData());
        int shared = 0;
        for (const Invoice &inv : a)
            shared += before.contains(inv.items.constData()) ? 1 : 0;
        return shared;
    };

    putInvoice("new", 999, kWednesday);
    ASSERT_TRUE(got.waitFor(2));
    const QList<Invoice> second = got.values.last();
    ASSERT_EQ(second.size(), 51);
    EXPECT_EQ(second[0].total, 999);
    EXPECT_EQ(sharedWith(second, first), 50);
    EXPECT_FALSE(sharedWith({second[0]}, first));
    // The new Wednesday invoice shifts every old one down one place, and each keeps its earlier
    // storage.
    for (qsizetype i = 1; i < second.size(); ++i)
        EXPECT_EQ(second[i].items.constData(), first[i - 1].items.constData());

    // A changed document is decoded again and moves to its new place; the rest stay shared.
    putInvoice("old10", 555, kTuesday);
    ASSERT_TRUE(got.waitFor(3));
    const QList<Invoice> third = got.values.last();
    ASSERT_EQ(third.size(), 51);
    EXPECT_EQ(third[1].total, 555);
    EXPECT_EQ(sharedWith(third, second), 50);
    EXPECT_FALSE(totals(third).contains(110));

    // Removing old20 (total 120) drops it and keeps both the order and the storage of the other
    // 50.
    run(db().document(kShop + "/invoices/old20").remove());
    ASSERT_TRUE(got.waitFor(4));
    const QList<Invoice> fourth = got.values.last();
    ASSERT_EQ(fourth.size(), 50);
    EXPECT_FALSE(totals(fourth).contains(120));
    EXPECT_EQ(sharedWith(fourth, third), 50);
    QList<double> expected = totals(third);
    expected.removeOne(120);
    EXPECT_EQ(totals(fourth), expected);
}

TEST_F(StoreLiveListsTest, RecordsShareTheTextsTheyRepeat)
{
    // Two stored invoices by the same seller; the checkout below adds a third.
    for (const char *id : {"a", "b"}) {
        Invoice invoice;
        invoice.total = 1;
        invoice.soldByName = "سارة";
        invoice.customerName = "";
        put(kShop + "/invoices/" + id, invoice.toDoc());
    }
    Deliveries<QList<Invoice>> got;
    Subscription sub = service.watchInvoices(got.onValue(), got.onError());
    ASSERT_TRUE(got.waitFor(1));
    // An empty sale is enough to write a third invoice by the same seller.
    run(service.checkout({}, 5, 5, PaymentMethod::cash, "", "", "سارة"));
    ASSERT_TRUE(got.waitFor(2));
    const QList<Invoice> list = got.values.last();
    ASSERT_EQ(list.size(), 3);
    for (const Invoice &invoice : list) {
        EXPECT_EQ(invoice.soldByName, "سارة");
        // All three seller names point at one buffer, including the one decoded from the newly
        // written invoice.
        EXPECT_EQ(invoice.soldByName->constData(), list[0].soldByName->constData());
    }
}

TEST_F(StoreLiveListsTest, AnUnreadableDocumentFailsTheListUntilItIsFixed)
{
    // A valid first product, so the first delivery succeeds.
    put(kShop + "/products/p1", Product{{}, "شاي", "", 1, 1, 1, 3, {}}.toDoc());
    Deliveries<QList<Product>> got;
    Subscription sub = service.watchProducts(got.onValue(), got.onError());
    ASSERT_TRUE(got.waitFor(1));

    Map bad = Product{}.toDoc();
    // Text where a number belongs makes p2 undecodable.
    bad["price"] = "غالي";
    put(kShop + "/products/p2", bad);
    // The error takes the place of a delivery: values stay at one, and the message names the bad
    // field.
    ASSERT_TRUE(got.waitForError());
    EXPECT_EQ(got.values.size(), 1);
    EXPECT_TRUE(got.errors[0].contains("price")) << got.errors[0].toStdString();

    put(kShop + "/products/p2", Product{{}, "سكر", "", 2, 1, 1, 3, {}}.toDoc());
    // After p2 is rewritten validly, the list comes back; this waits up to 5000 ms for the second
    // delivery.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.values.size() == 2; }, 5000));
    ASSERT_EQ(got.values[1].size(), 2);
    EXPECT_EQ(got.values[1][0].name, "سكر");
    EXPECT_EQ(got.values[1][1].name, "شاي");
}

TEST_F(StoreLiveListsTest, EachListReadsItsOwnSubCollection)
{
    // One document in each sub-collection of shop1, plus a product of another shop that no list
    // may show.
    put(kShop + "/products/x", Product{{}, "منتج", "", 1, 1, 7, 3, {}}.toDoc());
    put(kShop + "/invoices/x",
        Invoice{{}, 70, 70, PaymentMethod::masterCard, {}, {}, {}, {}}.toDoc());
    put(kShop + "/customers/x", Customer{{}, "زبون", "07", 5, 1}.toDoc());
    put(kShop + "/payments/x", DebtPayment{"x", "زبون", 3, {}}.toDoc());
    put(kShop + "/expenses/x", Expense{{}, 9, ExpenseCategory::rent, {}, {}}.toDoc());
    put(kShop + "/inventoryLog/x",
        InventoryLogEntry{"x", "منتج", InventoryLogType::added, 7, {}, {}}.toDoc());
    put(kShop + "/backups/x", BackupRecord{{}, 1, 2, 3, {}}.toDoc());
    put("stores/other/products/y", Product{}.toDoc());

    Deliveries<QList<Product>> products;
    Deliveries<QList<Invoice>> invoices;
    Deliveries<QList<Customer>> customers;
    Deliveries<QList<DebtPayment>> payments;
    Deliveries<QList<Expense>> expenses;
    Deliveries<QList<InventoryLogEntry>> log;
    Deliveries<QList<BackupRecord>> backups;
    // All seven subscriptions stay alive in this array until the test ends.
    Subscription subs[] = {
        service.watchProducts(products.onValue(), products.onError()),
        service.watchInvoices(invoices.onValue(), invoices.onError()),
        service.watchCustomers(customers.onValue(), customers.onError()),
        service.watchPayments(payments.onValue(), payments.onError()),
        service.watchExpenses(expenses.onValue(), expenses.onError()),
        service.watchInventoryLog(log.onValue(), log.onError()),
        service.watchBackups(backups.onValue(), backups.onError()),
    };
    // Each list's first delivery holds only its own single document, recognised by one distinctive
    // field.
    ASSERT_TRUE(products.waitFor(1) && invoices.waitFor(1) && customers.waitFor(1) &&
                payments.waitFor(1) && expenses.waitFor(1) && log.waitFor(1) && backups.waitFor(1));
    ASSERT_EQ(products.values[0].size(), 1);
    EXPECT_EQ(products.values[0][0].quantity, 7);
    ASSERT_EQ(invoices.values[0].size(), 1);
    EXPECT_EQ(invoices.values[0][0].paymentMethod, PaymentMethod::masterCard);
    ASSERT_EQ(customers.values[0].size(), 1);
    EXPECT_EQ(customers.values[0][0].name, "زبون");
    ASSERT_EQ(payments.values[0].size(), 1);
    EXPECT_EQ(payments.values[0][0].amount, 3);
    ASSERT_EQ(expenses.values[0].size(), 1);
    EXPECT_EQ(expenses.values[0][0].category, ExpenseCategory::rent);
    ASSERT_EQ(log.values[0].size(), 1);
    EXPECT_EQ(log.values[0][0].quantityDelta, 7);
    ASSERT_EQ(backups.values[0].size(), 1);
    EXPECT_EQ(backups.values[0][0].customersCount, 2);
}

TEST_F(StoreLiveListsTest, DroppingTheSubscriptionStopsTheList)
{
    Deliveries<QList<Expense>> got;
    {
        // This subscription ends at the closing brace, before the expense is written.
        Subscription sub = service.watchExpenses(got.onValue(), got.onError());
        ASSERT_TRUE(got.waitFor(1));
        EXPECT_TRUE(got.values[0].isEmpty());
    }
    run(service.addExpense(ExpenseCategory::other, std::nullopt, 5));
    // A second listener sees the write; the dropped one must not.
    Deliveries<QList<Expense>> witness;
    // The witness subscribes after the write, so its first list already holds the expense.
    Subscription sub = service.watchExpenses(witness.onValue(), witness.onError());
    ASSERT_TRUE(witness.waitFor(1));
    EXPECT_EQ(witness.values[0].size(), 1);
    // Leaves 50 ms for any late delivery to the dropped listener, which must still hold only its
    // first, empty list.
    QTest::qWait(50);
    EXPECT_EQ(got.values.size(), 1);
}
