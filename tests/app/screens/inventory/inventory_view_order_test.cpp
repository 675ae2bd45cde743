/*
 * Checks that InventoryScreenState keeps a sorted or grouped view right when new product snapshots
 * arrive. After each setProducts call, the shown entries must equal those of a fresh state that
 * sorts the same list, for every edit in kEdits and every view in CarryCase. Further tests fix the
 * order of ties and check that a column sorted two lists ago is sorted again. Others test
 * inventory_order::ascending directly: text against ordinal UTF-16 comparison, prices against
 * numeric order. shownEntries flattens a state into header and id strings, so results compare as
 * plain lists.
 */
#include "app/screens/inventory/inventory_screen_state.h"
#include "app/screens/inventory/inventory_view_order.h"
#include "tests/app/screens/inventory/shown_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace zelvanor;
using zelvanor::testing::shownEntries;

namespace {

// Defaults give quantity 1, price 10 and no category, so callers set only the field under test.
Product item(const QString &id, const QString &name, qint64 quantity = 1, double price = 10,
             const QString &category = {})
{
    Product p;
    p.id = id;
    p.name = name;
    p.quantity = quantity;
    p.price = price;
    p.category = category;
    return p;
}

// A shop of 40 products with many equal names, quantities, prices and categories.
QList<Product> tiedShop()
{
    static const QStringList names = {"كيبل", "Samsung Galaxy A55 5G", "Samsung Galaxy A5",
                                      "شاحن", "راوتر TP-Link"};
    static const QStringList categories = {"راوترات", "", "موبايل"};
    QList<Product> products;
    // Names repeat every 5, quantities every 4, prices every 3 and categories every 3, so every
    // sort key has ties. For example, p7 gets the third name, quantity 3, price 100 and the empty
    // category.
    for (int i = 0; i < 40; ++i)
        products.append(item("p" + QString::number(i), names[i % names.size()], i % 4,
                             100 * (i % 3), categories[i % categories.size()]));
    return products;
}

// Sorted as the screen would show it: a column tapped once (descending) or twice.
void sortBy(InventoryScreenState &state, InventorySortField field, bool descending)
{
    state.toggleSort(field);
    if (!descending)
        state.toggleSort(field);
}

QStringList freshlySorted(const QList<Product> &products, std::optional<InventorySortField> field,
                          bool descending)
{
    // A state with no earlier list, so nothing is carried and the list is sorted from scratch; it
    // is the reference.
    InventoryScreenState fresh;
    fresh.setProducts(products);
    if (field)
        sortBy(fresh, *field, descending);
    return shownEntries(fresh);
}

struct SnapshotEdit
{
    const char *name;
    std::function<void(QList<Product> &)> apply;
};

// Indices assume the 40 products of tiedShop. renamedToATie gives p3 the name p12 has (the third
// name, index 12 % 5 = 2), so p3 joins an existing run of ties.
const SnapshotEdit kEdits[] = {
    {"renamed", [](QList<Product> &p) { p[7].name = "ABC"; }},
    {"renamedToATie", [](QList<Product> &p) { p[3].name = p[12].name; }},
    {"sold", [](QList<Product> &p) { p[9].quantity -= 1; }},
    {"repriced", [](QList<Product> &p) { p[20].price = 250.5; }},
    {"recategorised", [](QList<Product> &p) { p[4].category = "اخرى"; }},
    {"removed", [](QList<Product> &p) { p.removeAt(15); }},
    {"addedFirst", [](QList<Product> &p) { p.prepend(item("new", "كيبل", 2, 100, "")); }},
    {"addedInside", [](QList<Product> &p) { p.insert(30, item("new", "شاحن", 0, 0, "موبايل")); }},
    {"movedFar", [](QList<Product> &p) { p.move(2, 35); }},
    {"reversed", [](QList<Product> &p) { std::reverse(p.begin(), p.end()); }},
    {"replacedRun",
     [](QList<Product> &p) {
         // Replaces ids p10 to p21 with new ids x10 to x21, so a whole run of known ids vanishes
         // at once.
         for (int i = 10; i < 22; ++i)
             p[i] = item("x" + QString::number(i), "Huawei " + QString::number(i % 2), i % 2);
     }},
    {"allRenamed",
     [](QList<Product> &p) {
         for (Product &product : p)
             product.name += " 2";
     }},
    {"emptied", [](QList<Product> &p) { p.clear(); }},
};

struct CarryCase
{
    std::optional<InventorySortField> field; // none: grouped
    // Read only when field is set; the grouped case ignores it.
    bool descending;
};

std::string carryCaseName(const ::testing::TestParamInfo<CarryCase> &info)
{
    // Indexed by the enum's int value, so this relies on name, category, quantity and price having
    // the values 0 to 3.
    static const char *names[] = {"name", "category", "quantity", "price"};
    if (!info.param.field)
        return "grouped";
    return std::string(names[int(*info.param.field)]) +
           (info.param.descending ? "Descending" : "Ascending");
}

class CarriedOrderTest : public ::testing::TestWithParam<CarryCase>
{
};

} // namespace

// An order kept from the previous list must be exactly what sorting the new list afresh gives,
// whatever changed in between, and through a second snapshot too.
TEST_P(CarriedOrderTest, EqualsAFreshSortAfterEveryKindOfChange)
{
    const CarryCase c = GetParam();
    for (const SnapshotEdit &edit : kEdits) {
        // All thirteen edits run inside one test per view, so the trace names the edit in any
        // failure.
        SCOPED_TRACE(edit.name);
        InventoryScreenState state;
        state.setProducts(tiedShop());
        if (c.field)
            sortBy(state, *c.field, c.descending);
        // Asserting before any change makes later failures point at how the order was carried.
        ASSERT_EQ(shownEntries(state), freshlySorted(tiedShop(), c.field, c.descending));

        QList<Product> changed = tiedShop();
        edit.apply(changed);
        state.setProducts(changed);
        EXPECT_EQ(shownEntries(state), freshlySorted(changed, c.field, c.descending));

        // A second snapshot carries an already carried order again. It renames the first product
        // to "zzz" and appends "last"; the isEmpty guard is needed for the emptied edit.
        QList<Product> again = changed;
        if (!again.isEmpty())
            again.first().name = "zzz";
        again.append(item("last", "كيبل"));
        state.setProducts(again);
        EXPECT_EQ(shownEntries(state), freshlySorted(again, c.field, c.descending));
    }
}

// Seven views. The grouped one passes true, but descending is not read there.
INSTANTIATE_TEST_SUITE_P(Views, CarriedOrderTest,
                         ::testing::Values(CarryCase{std::nullopt, true},
                                           CarryCase{InventorySortField::name, false},
                                           CarryCase{InventorySortField::name, true},
                                           CarryCase{InventorySortField::category, false},
                                           CarryCase{InventorySortField::quantity, true},
                                           CarryCase{InventorySortField::price, false},
                                           CarryCase{InventorySortField::price, true}),
                         carryCaseName);

TEST(CarriedOrder, ARenamedProductMovesARemovedOneLeavesAndTiesKeepTheListOrder)
{
    InventoryScreenState state;
    state.setProducts({item("a", "كيبل"), item("b", "شاحن"), item("c", "كيبل"),
                       item("d", "Adapter"), item("e", "كيبل")});
    sortBy(state, InventorySortField::name, false);
    // Equal names in the live list's order ascending, reversed descending.
    EXPECT_EQ(shownEntries(state), QStringList({"d", "b", "a", "c", "e"}));

    state.setProducts({item("n", "كيبل"), item("a", "كيبل"), item("b", "موبايل"),
                       item("d", "Adapter"), item("e", "كيبل")});
    // c is gone and the renamed b moves after the ties. The new n ties with a and e and takes its
    // place from the new list, giving n, a, e.
    EXPECT_EQ(shownEntries(state), QStringList({"d", "n", "a", "e", "b"}));

    // A third toggle makes the order descending. The ties reverse as well, so e, a, n becomes the
    // middle of the reversed list.
    state.toggleSort(InventorySortField::name);
    EXPECT_EQ(shownEntries(state), QStringList({"b", "e", "a", "n", "d"}));
}

TEST(CarriedOrder, AColumnSortedTwoListsAgoIsSortedAfresh)
{
    InventoryScreenState state;
    state.setProducts({item("a", "B", 1), item("b", "A", 2)});
    sortBy(state, InventorySortField::name, false);
    EXPECT_EQ(shownEntries(state), QStringList({"b", "a"}));
    // Quantity descending: b (2) before a (1).
    state.toggleSort(InventorySortField::quantity); // the name order is now unused
    state.setProducts({item("a", "B", 1), item("b", "C", 2)});
    // The names changed, but the view is by quantity, so b stays before a.
    EXPECT_EQ(shownEntries(state), QStringList({"b", "a"}));
    state.setProducts({item("a", "B", 1), item("b", "C", 2), item("c", "A", 3)});
    // A new name sort gives c (A), a (B), b (C). No order kept from the name sort two lists back
    // is reused.
    sortBy(state, InventorySortField::name, false);
    EXPECT_EQ(shownEntries(state), QStringList({"c", "a", "b"}));
}

// The text sort compares four code units at a time; it must agree with a plain ordinal
// comparison of UTF-16 code units everywhere, ties in list order.
TEST(InventoryTextOrder, AgreesWithOrdinalComparisonOfCodeUnits)
{
    // Covers the empty string, trailing NUL characters, lengths around multiples of four (7, 8, 9,
    // 16, 17), duplicates to test tie order, case, non-Latin text and special code points.
    const QStringList texts = {
        "", "ab", QString("ab") + QChar(0), QString("ab") + QChar(0) + QChar(0), "ab", "a",
        "abcdefg", "abcdefgh", "abcdefghi", "abcdefgh", "abcdefghijklmnop", "abcdefghijklmnoq",
        "abcdefghijklmnopq", "abcdefghijklmnop", "Zebra", "zebra", "راوتر", "راوتر TP",
        "راوتر جديد", QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(0xFFFD)),
        QString(QChar(0xE000)), "ABC phone", "ABC", "ABC ", "b"};
    QList<Product> products;
    for (int i = 0; i < texts.size(); ++i)
        products.append(item(QString::number(i), texts[i]));

    std::vector<int> expected(products.size());
    std::iota(expected.begin(), expected.end(), 0);
    // The stable sort keeps equal texts in index order, which matches the rule that ties follow
    // list order.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return QStringView(texts[a]) < QStringView(texts[b]);
    });
    EXPECT_EQ(inventory_order::ascending(products, InventorySortField::name), expected);
}

TEST(InventoryNumberOrder, PricesInNumericOrderWithNegativesAndNoCrashOnNaN)
{
    const QList<double> prices = {2500.75, -3, 0, 2500.5, 1e12, -0.5, 0};
    QList<Product> products;
    for (int i = 0; i < prices.size(); ++i)
        products.append(item(QString::number(i), "x", 0, prices[i]));
    // Worked order: -3 (1), -0.5 (5), the two zeros in list order (2 then 6), 2500.5 (3), 2500.75
    // (0), then 1e12 (4).
    EXPECT_EQ(inventory_order::ascending(products, InventorySortField::price),
              std::vector<int>({1, 5, 2, 6, 3, 0, 4}));

    products.append(item("nan", "x", 0, std::numeric_limits<double>::quiet_NaN()));
    // With NaN there is no strict order to expect, so only the size is checked: each index appears
    // and nothing crashes.
    EXPECT_EQ(inventory_order::ascending(products, InventorySortField::price).size(),
              size_t(products.size()));
}
