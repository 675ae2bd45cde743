/*
 * Tests CatalogueIndex, whose rows(query, category, mode) returns indexes into products() after
 * filtering by name text and optional exact category, then sorting. The first test checks fixed
 * cases against a five-product shop. The others check that an index reused across successive
 * queries or product deliveries returns exactly what a freshly built index returns. Reusing state
 * between calls must therefore never change the result, including the order of ties.
 */
#include "app/screens/sales/catalogue_index.h"
#include "app/screens/sales/product_categories.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

using namespace zelvanor;
using zelvanor::sales::CatalogueIndex;
using zelvanor::sales::SortMode;

namespace {

// The id equals the name, which keeps the lookups in the tests readable.
Product product(const QString &name, const QString &category, double price, qint64 quantity)
{
    Product p;
    p.id = name;
    p.name = name;
    p.category = category;
    p.price = price;
    p.quantity = quantity;
    return p;
}

// Live-list order (newest first) as the service would deliver it.
QList<Product> shop()
{
    // Prices are 300, 100, 200, 150 and 50, and quantities are 5, 9, 1, 0 and 7. The category "ab"
    // on Zed lets the tests show that matching looks at names only.
    return {
        product(QStringLiteral("xaby"), QStringLiteral("راوترات"), 300, 5),
        product(QStringLiteral("Abc"), QStringLiteral("موبايل"), 100, 9),
        product(QStringLiteral("Zed"), QStringLiteral("ab"), 200, 1),
        product(QStringLiteral("راوتر تي بي لنك"), QStringLiteral("راوترات"), 150, 0),
        product(QStringLiteral("wire"), QStringLiteral("اخرى"), 50, 7),
    };
}

// Turns row indexes into names through the index's own products(), so the rows must be valid for
// that index.
QStringList names(const CatalogueIndex &index, const std::vector<int> &rows)
{
    QStringList out;
    for (int row : rows)
        out << index.products()[row].name;
    return out;
}

} // namespace

TEST(CatalogueIndex, FiltersAndSorts)
{
    const QString routers = QStringLiteral("راوترات");
    struct Case
    {
        const char *what;
        QString query;
        std::optional<QString> category;
        SortMode mode;
        QStringList expected;
    };
    // In the second case, "  AB " is trimmed and compared without case. It matches xaby and Abc
    // but not Zed, whose category alone contains "ab". The quantity sort keeps the out-of-stock
    // router at the end instead of dropping it. In the last case, "a" matches Abc (100) and xaby
    // (300), which price sorting puts in that order.
    const QList<Case> cases = {
        {"everything in live order",
         {},
         {},
         SortMode::none,
         {"xaby", "Abc", "Zed", QStringLiteral("راوتر تي بي لنك"), "wire"}},
        {"trimmed, any case, names only",
         QStringLiteral("  AB "),
         {},
         SortMode::none,
         {"xaby", "Abc"}},
        {"Arabic name",
         QStringLiteral("راوتر"),
         {},
         SortMode::none,
         {QStringLiteral("راوتر تي بي لنك")}},
        {"spaces only find everything",
         QStringLiteral("   "),
         {},
         SortMode::none,
         {"xaby", "Abc", "Zed", QStringLiteral("راوتر تي بي لنك"), "wire"}},
        {"category exactly",
         {},
         routers,
         SortMode::none,
         {"xaby", QStringLiteral("راوتر تي بي لنك")}},
        {"category no product has", {}, QStringLiteral("حاسبات"), SortMode::none, {}},
        {"category and query", QStringLiteral("x"), routers, SortMode::none, {"xaby"}},
        {"no match", QStringLiteral("qq"), {}, SortMode::none, {}},
        {"price low to high",
         {},
         {},
         SortMode::priceLowHigh,
         {"wire", "Abc", QStringLiteral("راوتر تي بي لنك"), "Zed", "xaby"}},
        {"price high to low",
         {},
         {},
         SortMode::priceHighLow,
         {"xaby", "Zed", QStringLiteral("راوتر تي بي لنك"), "Abc", "wire"}},
        {"quantity high to low",
         {},
         {},
         SortMode::qtyHighLow,
         {"Abc", "wire", "xaby", "Zed", QStringLiteral("راوتر تي بي لنك")}},
        {"sorted and filtered", QStringLiteral("a"), {}, SortMode::priceLowHigh, {"Abc", "xaby"}},
    };
    // A new index per case keeps narrowing from an earlier query from leaking into a later one.
    for (const Case &c : cases) {
        CatalogueIndex index; // fresh: no narrowing from an earlier case
        index.setProducts(shop());
        EXPECT_EQ(names(index, index.rows(c.query, c.category, c.mode)), c.expected) << c.what;
    }
}

TEST(CatalogueIndex, TypingAndErasingGivesWhatAFreshSearchGives)
{
    QList<Product> products;
    // There are 300 products named "item i ab", or "item i ba" when i is a multiple of 7. Prices
    // are i % 13 and quantities i % 11, so many ties occur. For example, i = 14 gives "item 14 ba"
    // in category 4 with price 1 and quantity 3.
    for (int i = 0; i < 300; ++i) {
        products << product(QStringLiteral("item %1 %2").arg(i).arg(i % 7 ? "ab" : "ba"),
                            productCategories()[i % 5], i % 13, i % 11);
    }
    CatalogueIndex typed;
    typed.setProducts(products);
    const std::optional<QString> mobiles = productCategories()[1];
    // Extending, erasing, switching category and sort, then extending again.
    const QList<std::tuple<QString, std::optional<QString>, SortMode>> steps = {
        {"i", {}, SortMode::none},
        {"it", {}, SortMode::none},
        {"item 1", {}, SortMode::none},
        {"item 1 ", {}, SortMode::priceLowHigh},
        {"item 1", {}, SortMode::priceLowHigh},
        {"item", mobiles, SortMode::qtyHighLow},
        {"item 2", mobiles, SortMode::qtyHighLow},
        {"item 2 b", {}, SortMode::none},
        {"", {}, SortMode::priceHighLow},
    };
    // The typed index keeps whatever it built from earlier steps, while fresh starts empty for
    // each step. The row vectors are compared whole, so order counts as well as membership.
    for (const auto &[query, category, mode] : steps) {
        CatalogueIndex fresh;
        fresh.setProducts(products);
        EXPECT_EQ(typed.rows(query, category, mode), fresh.rows(query, category, mode))
            << query.toStdString();
    }
}

TEST(CatalogueIndex, ADeliveryReplacesWhatWasFiltered)
{
    CatalogueIndex index;
    index.setProducts(shop());
    // Before the new delivery, "ab" matches only xaby and Abc.
    ASSERT_EQ(index.rows(QStringLiteral("ab"), {}, SortMode::priceLowHigh).size(), 2u);
    QList<Product> changed = shop();
    changed[2].name = QStringLiteral("Zab"); // renamed: now matches
    changed[1].price = 400;                  // now the dearest of the matches
    // After the delivery, Zab (200) now matches and Abc costs 400. Price order is then Zab, xaby,
    // Abc, which is only right if the new list fully replaces what the earlier query filtered.
    index.setProducts(changed);
    EXPECT_EQ(names(index, index.rows(QStringLiteral("ab"), {}, SortMode::priceLowHigh)),
              (QStringList{"Zab", "xaby", "Abc"}));
}

TEST(CatalogueIndex, SuccessiveDeliveriesReadLikeAFreshList)
{
    QList<Product> live = shop();
    CatalogueIndex index;
    index.setProducts(live);
    // Each step changes the live list the way the database does between two deliveries.
    const QList<std::function<void(QList<Product> &)>> steps = {
        [](QList<Product> &l) {
            l.prepend(product(QStringLiteral("New AB"), QStringLiteral("اخرى"), 10, 1));
        },
        [](QList<Product> &l) { l.removeAt(2); },
        [](QList<Product> &l) {
            l[1].name = QStringLiteral("ABBA");
            l[3].category = QStringLiteral("موبايل");
        },
        [](QList<Product> &l) {
            l.insert(3, product(QStringLiteral("mid ab"), QStringLiteral("حاسبات"), 5, 2));
            l.removeLast();
        },
        [](QList<Product> &l) {
            l.removeFirst();
            l.removeFirst();
            l.append(product(QStringLiteral("tail"), QStringLiteral("موبايل"), 1, 1));
        },
        [](QList<Product> &l) { l.clear(); },
    };
    // The steps mutate live cumulatively, ending with an empty list. After each step, both the
    // reused index and a fresh one are queried with no category and with one category.
    for (qsizetype step = 0; step < steps.size(); ++step) {
        steps[step](live);
        index.setProducts(live);
        CatalogueIndex fresh;
        fresh.setProducts(live);
        for (const std::optional<QString> &category :
             {std::optional<QString>(), std::optional<QString>(QStringLiteral("موبايل"))}) {
            EXPECT_EQ(names(index, index.rows(QStringLiteral("ab"), category, SortMode::none)),
                      names(fresh, fresh.rows(QStringLiteral("ab"), category, SortMode::none)))
                << "step " << step;
        }
    }
}
