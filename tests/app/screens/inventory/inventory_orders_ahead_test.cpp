/*
 * Checks the orders the inventory sorts before a tap. InventoryOrderWorker::makeOrders builds
 * ascending positions for the current generation of products, and InventoryScreenState::adoptOrder
 * accepts them only for that generation and only once. A second test drives the worker itself with
 * three requests in a row. It checks which generations are delivered and that the delivered
 * positions equal inventory_order::ascending.
 */
#include "app/screens/inventory/inventory_order_worker.h"
#include "app/screens/inventory/inventory_screen_state.h"
#include "tests/app/screens/inventory/shown_entries.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zelvanor;
using zelvanor::testing::shownEntries;

namespace {

// Category is not among these, so three orders are made ahead.
constexpr InventorySortField kMadeAhead[] = {InventorySortField::name, InventorySortField::quantity,
                                             InventorySortField::price};

// Five repeating names, some with a digit suffix, quantities from -3 to 7, and prices of 0, 250.5,
// 501 and 751.5 make many ties.
QList<Product> shop(int size)
{
    static const QStringList names = {"كيبل", "راوتر TP-Link", "شاحن", "Samsung A5", "راوتر"};
    QList<Product> products;
    for (int i = 0; i < size; ++i) {
        Product p;
        p.id = "p" + QString::number(i);
        p.name = names[i % names.size()] + (i % 3 ? QString() : QString::number(i % 7));
        p.quantity = (i * 37) % 11 - 3;
        p.price = (i % 4) * 250.5;
        products.append(p);
    }
    return products;
}

// One tap on the column (descending), as a state that sorts everything itself shows it.
QStringList sortedAfresh(const QList<Product> &products, InventorySortField field)
{
    InventoryScreenState fresh;
    fresh.setProducts(products);
    fresh.toggleSort(field);
    return shownEntries(fresh);
}

} // namespace

// An order made for a list that has since been replaced must not be shown for the new one (the
// same products reversed: the stale positions would put them in the wrong order).
TEST(OrdersMadeAhead, OnlyAnOrderForTheCurrentListIsTaken)
{
    const QList<Product> first = shop(300);
    QList<Product> second = first;
    std::reverse(second.begin(), second.end());

    InventoryScreenState state;
    state.setProducts(first);
    InventoryReadyOrders stale = InventoryOrderWorker::makeOrders(
        state.generation(), state.sharedProducts(), state.ordersToMake());
    ASSERT_EQ(stale.ascending.size(), std::size(kMadeAhead));
    // Replacing the list moves the state past the generation the stale orders carry, so each of
    // them is refused and none is recorded.
    state.setProducts(second);
    for (auto &[field, positions] : stale.ascending) {
        EXPECT_FALSE(state.adoptOrder(stale.generation, field, positions));
        EXPECT_FALSE(state.hasOrder(field));
    }

    InventoryReadyOrders current = InventoryOrderWorker::makeOrders(
        state.generation(), state.sharedProducts(), state.ordersToMake());
    for (auto &[field, positions] : current.ascending) {
        EXPECT_TRUE(state.adoptOrder(current.generation, field, positions));
        // A second adoption of the same field is refused.
        EXPECT_FALSE(state.adoptOrder(current.generation, field, positions)); // made already
    }
    EXPECT_TRUE(state.ordersToMake().empty());
    for (const InventorySortField field : kMadeAhead) {
        SCOPED_TRACE(int(field));
        EXPECT_TRUE(state.hasOrder(field));
        state.toggleSort(field);
        // The adopted order must give the same rows as a fresh state that sorts the reversed list
        // itself.
        EXPECT_EQ(shownEntries(state), sortedAfresh(second, field));
    }
}

// Lists that arrive while one is being sorted wait; only the latest of them is sorted next.
TEST(OrdersMadeAhead, TheWorkerSortsTheRunningListThenOnlyTheLatestWaitingOne)
{
    std::vector<InventoryReadyOrders> delivered;
    InventoryOrderWorker worker(
        [&](InventoryReadyOrders orders) { delivered.push_back(std::move(orders)); });
    const auto latest = std::make_shared<const QList<Product>>(shop(5000));
    const std::vector<InventorySortField> fields(std::begin(kMadeAhead), std::end(kMadeAhead));
    // The first request starts at once. Requests 2 and 3 arrive while it runs, and only 3, the
    // latest, is sorted after it.
    worker.request(1, std::make_shared<const QList<Product>>(shop(20000)), fields);
    worker.request(2, std::make_shared<const QList<Product>>(shop(10)), fields);
    worker.request(3, latest, fields);
    EXPECT_TRUE(worker.isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2 && !worker.isBusy(); }, 10000));
    // A short extra wait, so that a third delivery, if any, would be caught.
    QTest::qWait(20);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].generation, 1u);
    EXPECT_EQ(delivered[1].generation, 3u);
    ASSERT_EQ(delivered[1].ascending.size(), fields.size());
    for (const auto &[field, positions] : delivered[1].ascending)
        EXPECT_EQ(positions, inventory_order::ascending(*latest, field));
}
