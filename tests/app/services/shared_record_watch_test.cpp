/*
 * Tests that live invoice lists in StoreDataService are shared. Watchers of one store's invoices,
 * even through separate service objects, receive the same decoded QList data, compared by
 * constData pointer. Further tests cover when a late watcher is served and how cancelling one
 * watch leaves the others running until the last cancel stops the list. They also cancel watches
 * from inside a delivery. Documents are written straight to the database through the
 * ShopBackendTest fixture.
 */
#include "app/services/store_data_service.h"
#include "tests/app/services/shop_backend.h"

using namespace zelvanor;
using zelvanor::docdb::Timestamp;
using zelvanor::testing::Deliveries;

namespace {

const QString kShop = QStringLiteral("stores/shop1");

class SharedRecordWatchTest : public zelvanor::testing::ShopBackendTest
{
protected:
    StoreDataService service{QStringLiteral("shop1")};

    void putInvoice(const QString &id, double total, qint64 seconds)
    {
        Invoice invoice;
        invoice.items = {InvoiceItem{"p1", "شاي", total, 1, 1}};
        invoice.total = total;
        docdb::Map data = invoice.toDoc();
        data["createdAt"] = Timestamp{seconds, 0};
        put(kShop + "/invoices/" + id, data);
    }
};

} // namespace

// Screens watching the same collection hold one decoded list: the same records, not copies.
TEST_F(SharedRecordWatchTest, WatchersOfOneCollectionShareOneListAndALateOneGetsItAtOnce)
{
    putInvoice("a", 10, 1'790'000'000);
    Deliveries<QList<Invoice>> first, second, late;
    Subscription one = service.watchInvoices(first.onValue(), first.onError());
    // A temporary service object, gone after this statement, whose subscription still receives
    // lists.
    Subscription two =
        StoreDataService(QStringLiteral("shop1")).watchInvoices(second.onValue(), second.onError());
    ASSERT_TRUE(first.waitFor(1));
    ASSERT_TRUE(second.waitFor(1));
    // Equal constData means both lists point at one buffer, not two copies.
    EXPECT_EQ(first.values.last().constData(), second.values.last().constData());

    // Not during the call: the caller has its handle before the first list comes.
    Subscription three = service.watchInvoices(late.onValue(), late.onError());
    // Empty right after the call: the cached list arrives later from the event loop, never inside
    // watchInvoices.
    EXPECT_TRUE(late.values.isEmpty());
    ASSERT_TRUE(late.waitFor(1));
    EXPECT_EQ(late.values.last().constData(), first.values.last().constData());

    putInvoice("b", 20, 1'790'000'100);
    ASSERT_TRUE(first.waitFor(2));
    ASSERT_TRUE(second.waitFor(2));
    ASSERT_TRUE(late.waitFor(2));
    EXPECT_EQ(first.values.last().size(), 2);
    EXPECT_EQ(first.values.last().constData(), late.values.last().constData());
}

TEST_F(SharedRecordWatchTest, OneLeavingStopsNothingForTheOthersAndTheLastStopsTheList)
{
    Deliveries<QList<Invoice>> staying, leaving;
    Subscription stays = service.watchInvoices(staying.onValue(), staying.onError());
    Subscription leaves = service.watchInvoices(leaving.onValue(), leaving.onError());
    ASSERT_TRUE(staying.waitFor(1));
    ASSERT_TRUE(leaving.waitFor(1));
    leaves.cancel();
    // Written after leaves is cancelled, so only staying sees the second list.
    putInvoice("a", 10, 1'790'000'000);
    ASSERT_TRUE(staying.waitFor(2));
    EXPECT_EQ(leaving.values.size(), 1);

    stays.cancel();
    putInvoice("b", 20, 1'790'000'100);
    // 200 ms for a delivery that must not come after the last cancel.
    QTest::qWait(200);
    EXPECT_EQ(staying.values.size(), 2);

    // Watching again starts afresh, with what is stored now.
    Deliveries<QList<Invoice>> again;
    Subscription back = service.watchInvoices(again.onValue(), again.onError());
    ASSERT_TRUE(again.waitFor(1));
    EXPECT_EQ(again.values.last().size(), 2);
}

// A watcher that leaves, or sends another away, from inside its handler.
TEST_F(SharedRecordWatchTest, AHandlerMayEndItsOwnOrAnotherWatch)
{
    // Declared before the handlers so both lambdas can cancel them by reference.
    Subscription first, second;
    int firstHeard = 0, secondHeard = 0;
    first = service.watchInvoices(
        [&](const QList<Invoice> &) {
            ++firstHeard;
            first.cancel();
            second.cancel();
        },
        {});
    // The first handler runs first and cancels this watch before its list arrives, so secondHeard
    // stays 0.
    second = service.watchInvoices([&](const QList<Invoice> &) { ++secondHeard; }, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstHeard == 1; }, 5000));
    putInvoice("a", 10, 1'790'000'000);
    QTest::qWait(200);
    EXPECT_EQ(firstHeard, 1);
    EXPECT_EQ(secondHeard, 0);
}
