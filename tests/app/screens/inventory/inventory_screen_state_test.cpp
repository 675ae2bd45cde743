/*
 * Tests InventoryScreenState on a fixed list of six products. It covers category grouping with
 * header entries, name search, column sorting with its tap cycle, the body state, low stock, the
 * item menu, entrance delays, and a focus request that waits for its product. shownEntries turns
 * entries into ids, with headers marked by "#", so each expectation reads as the visible list.
 */
#include "app/screens/inventory/inventory_screen_state.h"
#include "tests/app/screens/inventory/shown_entries.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::testing::shownEntries;

namespace {

// A missing createdSecs leaves createdAt unset, which gives the undated product that sorts last in
// its group.
Product product(const QString &id, const QString &name, const QString &category,
                std::optional<qint64> createdSecs, qint64 quantity = 5, double price = 100)
{
    Product p;
    p.id = id;
    p.name = name;
    p.category = category;
    p.quantity = quantity;
    p.price = price;
    if (createdSecs)
        p.createdAt = QDateTime::fromSecsSinceEpoch(*createdSecs);
    return p;
}

class InventoryStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As the live list delivers them: newest first, not yet dated last.
        state.setProducts({
            product("r2", "راوتر D-Link", "راوترات", 400, 7, 40000),
            product("m1", "Samsung A5", "موبايل", 300, 10, 250000),
            product("m2", "ABC phone", "موبايل", 250, 2, 90000),
            product("n1", "كيبل", "", 200, 0, 2500),
            product("r1", "راوتر TP", "راوترات", 100, 3, 50000),
            product("r3", "راوتر جديد", "راوترات", std::nullopt, 1, 45000),
        });
    }
    InventoryScreenState state;
};

} // namespace

TEST_F(InventoryStateTest, GroupsByCategoryWithUncategorisedFirstAndNewestFirstInsideAGroup)
{
    // Ordinal order of the category texts; "" before any; a product without createdAt last.
    EXPECT_EQ(shownEntries(state), QStringList({"#بدون تصنيف", "n1", "#راوترات", "r2", "r1", "r3",
                                         "#موبايل", "m1", "m2"}));
}

TEST_F(InventoryStateTest, SearchIsCaseSensitiveUntrimmedAndOnTheNameOnly)
{
    // "abc" finds nothing because matching keeps case. "راوتر " with its trailing space still
    // matches the three names that have a space after that word.
    state.setQuery("abc");
    EXPECT_EQ(state.body(), InventoryScreenState::Body::empty);
    state.setQuery("ABC");
    EXPECT_EQ(shownEntries(state), QStringList({"#موبايل", "m2"}));
    state.setQuery("راوتر ");
    EXPECT_EQ(shownEntries(state), QStringList({"#راوترات", "r2", "r1", "r3"}));
    state.setQuery("موبايل"); // a category, not a name
    EXPECT_EQ(state.body(), InventoryScreenState::Body::empty);
    state.setQuery("");
    // An empty query shows everything again: three headers and six products.
    EXPECT_EQ(state.entries().size(), 9);
}

TEST_F(InventoryStateTest, TypingOnNarrowsAndDeletingWidensAgain)
{
    state.setQuery("راوتر");
    EXPECT_EQ(shownEntries(state), QStringList({"#راوترات", "r2", "r1", "r3"}));
    state.setQuery("راوتر D");
    EXPECT_EQ(shownEntries(state), QStringList({"#راوترات", "r2"}));
    state.setQuery("راو");
    EXPECT_EQ(shownEntries(state), QStringList({"#راوترات", "r2", "r1", "r3"}));
    // Once sorted, the headers go, and the three matching products follow price descending: 50000,
    // 45000, 40000.
    state.toggleSort(InventorySortField::price); // a new order, the same search
    EXPECT_EQ(shownEntries(state), QStringList({"r1", "r3", "r2"}));
    auto products = state.products();
    products.append(product("r4", "راوتر 4", "راوترات", 50, 1, 1));
    state.setProducts(products); // a new list, the same search
    // The added product, at price 1, comes last and is still filtered by the same query.
    EXPECT_EQ(shownEntries(state), QStringList({"r1", "r3", "r2", "r4"}));
}

struct SortCase
{
    InventorySortField field;
    int taps;
    QStringList expected;
};

// Names are picked by the enum's numeric value, so the array follows the enum's order. An odd
// number of taps means descending.
std::string sortCaseName(const ::testing::TestParamInfo<SortCase> &info)
{
    static const char *names[] = {"name", "category", "quantity", "price"};
    return std::string(names[int(info.param.field)]) +
           (info.param.taps % 2 ? "Descending" : "Ascending");
}

class InventorySortTest : public InventoryStateTest, public ::testing::WithParamInterface<SortCase>
{
};

TEST_P(InventorySortTest, SortsByTheColumnNewColumnDescendingFirstAndDropsHeaders)
{
    const auto &c = GetParam();
    for (int i = 0; i < c.taps; ++i)
        state.toggleSort(c.field);
    EXPECT_EQ(state.sortField(), c.field);
    EXPECT_EQ(state.sortDescending(), c.taps % 2 == 1);
    EXPECT_EQ(shownEntries(state), c.expected);
}

// Quantities are r2 7, m1 10, m2 2, n1 0, r1 3 and r3 1, so one tap gives 10, 7, 3, 2, 1, 0. Ties
// keep the list's order in ascending, as the three products sharing one category show.
INSTANTIATE_TEST_SUITE_P(
    Columns, InventorySortTest,
    ::testing::Values(
        SortCase{InventorySortField::quantity, 1, {"m1", "r2", "r1", "m2", "r3", "n1"}},
        SortCase{InventorySortField::quantity, 2, {"n1", "r3", "m2", "r1", "r2", "m1"}},
        SortCase{InventorySortField::price, 1, {"m1", "m2", "r1", "r3", "r2", "n1"}},
        SortCase{InventorySortField::price, 2, {"n1", "r2", "r3", "r1", "m2", "m1"}},
        // Ordinal UTF-16: Latin before Arabic, "D" before "T" before "ج".
        SortCase{InventorySortField::name, 2, {"m2", "m1", "r2", "r1", "r3", "n1"}},
        SortCase{InventorySortField::category, 2, {"n1", "r2", "r1", "r3", "m1", "m2"}}),
    sortCaseName);

TEST_F(InventoryStateTest, AnotherColumnStartsDescendingAndTheGroupsNeverComeBack)
{
    // Two taps leave quantity ascending; a different column then starts descending again.
    state.toggleSort(InventorySortField::quantity);
    state.toggleSort(InventorySortField::quantity);
    state.toggleSort(InventorySortField::price);
    EXPECT_EQ(state.sortField(), InventorySortField::price);
    EXPECT_TRUE(state.sortDescending());
    state.setQuery("راوتر");
    for (const auto &entry : state.entries())
        EXPECT_FALSE(entry.isHeader);
}

TEST_F(InventoryStateTest, BodyIsLoadingUntilTheFirstResultAndAfterAFailure)
{
    InventoryScreenState fresh;
    EXPECT_EQ(fresh.body(), InventoryScreenState::Body::loading);
    fresh.setProducts({});
    EXPECT_EQ(fresh.body(), InventoryScreenState::Body::empty);
    // After a failure the body goes back to loading rather than showing the old list.
    state.setFailed();
    EXPECT_EQ(state.body(), InventoryScreenState::Body::loading);
}

TEST(InventoryLowStock, AtTheReorderLevelIsLowOneAboveIsNot)
{
    Product p;
    p.reorderLevel = 3;
    p.quantity = 3;
    // Stock is low when the quantity is at or below the reorder level, so 3 of 3 counts and 4 does
    // not.
    EXPECT_TRUE(p.isLowOnStock());
    p.quantity = 4;
    EXPECT_FALSE(p.isLowOnStock());
    p.quantity = 0;
    EXPECT_TRUE(p.isLowOnStock());
}

TEST(InventoryMenu, DeleteOnlyForManagers)
{
    auto labels = [](bool canDelete) {
        QStringList out;
        for (const auto &item : InventoryScreenState::menuItems(canDelete))
            out << item.label + "=" + item.value;
        return out;
    };
    EXPECT_EQ(labels(false), QStringList({"تعديل=edit", "إضافة كمية=restock"}));
    EXPECT_EQ(labels(true), QStringList({"تعديل=edit", "إضافة كمية=restock", "حذف=delete"}));
    EXPECT_TRUE(InventoryScreenState::menuItems(true).last().danger);
}

TEST(InventoryEntrance, DelayGrowsBy30MsUpToTheNinthEntry)
{
    // The delay is 30 ms per index, capped at index 8: index 8 gives 240, and every later index
    // gives the same.
    EXPECT_EQ(InventoryScreenState::entranceDelayMs(0), 0);
    EXPECT_EQ(InventoryScreenState::entranceDelayMs(1), 30);
    EXPECT_EQ(InventoryScreenState::entranceDelayMs(8), 240);
    EXPECT_EQ(InventoryScreenState::entranceDelayMs(500), 240);
}

TEST_F(InventoryStateTest, FocusRequestWaitsForTheProductThenActsOnceAndAgainOnANewRequest)
{
    state.setQuery("no match"); // the search does not apply to the request
    // A request for an id not yet in the list is kept as pending, and nothing is handed out.
    state.onFocusRequested(QString("later"));
    EXPECT_FALSE(state.takeFocusedProduct());
    EXPECT_EQ(state.pendingFocusId(), QString("later"));

    state.onFocusRequested(std::nullopt); // the holder cleared: nothing changes
    EXPECT_EQ(state.pendingFocusId(), QString("later"));

    auto products = state.products();
    products.append(product("later", "وصل توا", "اخرى", 500));
    state.setProducts(products);
    // Once the product arrives it is handed out a single time, and the pending id is used up.
    const auto focused = state.takeFocusedProduct();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->name, "وصل توا");
    EXPECT_FALSE(state.takeFocusedProduct());

    // A fresh request for a product already present is handed out at once.
    state.onFocusRequested(QString("later"));
    EXPECT_TRUE(state.takeFocusedProduct());
}
