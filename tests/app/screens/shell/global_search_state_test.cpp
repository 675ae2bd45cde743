/*
 * Checks the state behind the global search field, using plain data and no backend. It covers how
 * the query is normalised, how many matches a group keeps and in what order, which customer fields
 * are searched, how details are worded, and that employees are included only for a manager.
 */
#include "app/screens/shell/global_search_state.h"

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

// Fills only the fields the search reads, with the price defaulting to 0.
Product product(const QString &id, const QString &name, double price = 0)
{
    Product p;
    p.id = id;
    p.name = name;
    p.price = price;
    return p;
}

Customer customer(const QString &id, const QString &name, const QString &phone, double debt)
{
    Customer c;
    c.id = id;
    c.name = name;
    c.phone = phone;
    c.debt = debt;
    return c;
}

AppUser employee(const QString &fullName, const QString &username)
{
    AppUser u;
    u.fullName = fullName;
    u.username = username;
    return u;
}

// Collects ids, not names, so the checks compare ids.
QStringList names(const QList<Product> &products)
{
    QStringList out;
    for (const Product &p : products)
        out << p.id;
    return out;
}

TEST(GlobalSearchState, QueryIsTrimmedAndLowerCasedAndBlanksMatchNothing)
{
    GlobalSearchState state(AppRole::manager);
    state.setProducts({product("p1", "Green Tea"), product("p2", QStringLiteral("شاي أخضر"))});
    // "  TEA " becomes "tea", which matches "Green Tea" but not the Arabic name.
    state.setQuery(QStringLiteral("  TEA "));
    EXPECT_EQ(names(state.matchedProducts()), QStringList{"p1"});
    state.setQuery(QStringLiteral("أخضر"));
    EXPECT_EQ(names(state.matchedProducts()), QStringList{"p2"});
    // Blanks trim to an empty query, which matches nothing rather than everything.
    state.setQuery(QStringLiteral("   "));
    EXPECT_TRUE(state.normalizedQuery().isEmpty());
    EXPECT_TRUE(state.matchedProducts().isEmpty());
    EXPECT_FALSE(state.hasMatches());
}

TEST(GlobalSearchState, KeepsTheFirstFiveInListOrder)
{
    GlobalSearchState state(AppRole::manager);
    QList<Product> products;
    // Seven products from p7 down to p1, all of which match "tea".
    for (int i = 7; i >= 1; --i) // newest first, as the live list gives them
        products << product(QStringLiteral("p%1").arg(i), QStringLiteral("tea %1").arg(i));
    state.setProducts(products);
    state.setQuery(QStringLiteral("tea"));
    // The first five in the given order are kept, with no sorting by id.
    EXPECT_EQ(names(state.matchedProducts()), (QStringList{"p7", "p6", "p5", "p4", "p3"}));
}

TEST(GlobalSearchState, CustomersByNameOrPhoneAsStored)
{
    GlobalSearchState state(AppRole::employee);
    state.setCustomers({customer("c1", "Omar", "0770 123", 0),
                        customer("c2", QStringLiteral("سعد"), QStringLiteral("٠٧٧٠"), 2500.4)});
    state.setQuery(QStringLiteral("0770"));
    // The ASCII digits in the query match c1's phone but not c2's Arabic-Indic digits.
    ASSERT_EQ(state.matchedCustomers().size(), 1); // Arabic-Indic digits are not folded
    EXPECT_EQ(state.matchedCustomers().first().id, "c1");
    state.setQuery(QStringLiteral("omar"));
    EXPECT_EQ(state.matchedCustomers().size(), 1);
    // c1's debt is 0, and its detail is its phone.
    EXPECT_EQ(GlobalSearchState::customerDetail(state.matchedCustomers().first()),
              QStringLiteral("0770 123"));
    // With no phone and a debt, the detail shows the debt rounded: 2500.5 gives 2501.
    EXPECT_EQ(GlobalSearchState::customerDetail(customer("c2", "", "", 2500.5)),
              QStringLiteral("دين 2501"));
    // Prices round the same way, 1499.5 to 1500, followed by the currency suffix.
    EXPECT_EQ(GlobalSearchState::productDetail(product("p", "", 1499.5)),
              QStringLiteral("1500 د.ع"));
}

TEST(GlobalSearchState, EmployeesOnlyForManagers)
{
    for (AppRole role : {AppRole::manager, AppRole::employee}) {
        GlobalSearchState state(role);
        state.setEmployees({employee(QStringLiteral("Huda Ali"), "huda"),
                            employee(QStringLiteral("Sami"), "SAMI77")});
        // "sami7" matches the username SAMI77 regardless of case, so a manager gets exactly one
        // employee.
        state.setQuery(QStringLiteral("sami7"));
        EXPECT_EQ(state.includeEmployees(), role == AppRole::manager);
        EXPECT_EQ(state.matchedEmployees().size(), role == AppRole::manager ? 1 : 0);
    }
}

} // namespace
} // namespace zelvanor
