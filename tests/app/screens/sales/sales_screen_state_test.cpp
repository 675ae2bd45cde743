/*
 * Tests SalesScreenState alone, with no backend and products passed in directly. The tests cover
 * cart building through addToCart and changeQty, how the received text becomes the read, debt and
 * paid amounts, the checkout step with its name and phone error flags, and how filters reshape the
 * catalogue rows and emit catalogueChanged.
 */
#include "app/screens/sales/sales_screen_state.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// The name is a fixed prefix plus the id, and the cost defaults to 0.
Product product(const QString &id, double price, qint64 quantity, double cost = 0)
{
    Product p;
    p.id = id;
    p.name = QStringLiteral("منتج ") + id;
    p.price = price;
    p.cost = cost;
    p.quantity = quantity;
    return p;
}

class SalesScreenStateTest : public ::testing::Test
{
protected:
    // The constructor takes the store id, the seller's name and the shop's name, in that order.
    SalesScreenState state{QStringLiteral("store-1"), QStringLiteral("البائع"),
                           QStringLiteral("متجر النور")};
};

} // namespace

TEST_F(SalesScreenStateTest, StartsEmptyWithCashAndZeroReceived)
{
    EXPECT_FALSE(state.productsDelivered());
    EXPECT_TRUE(state.cart().isEmpty());
    EXPECT_EQ(state.receivedText(), QStringLiteral("0"));
    EXPECT_EQ(state.paymentMethod(), PaymentMethod::cash);
    EXPECT_EQ(state.sortMode(), SalesScreenState::SortMode::none);
    EXPECT_FALSE(state.category().has_value());
    EXPECT_FALSE(state.canCheckout());
    EXPECT_EQ(state.checkout(), SalesScreenState::CheckoutStep::nothing);
}

TEST_F(SalesScreenStateTest, OutOfStockTapLeavesTheCartAlone)
{
    // Zero and negative stock both count as out of stock.
    for (qint64 quantity : {0, -3}) {
        EXPECT_EQ(state.addToCart(product(QStringLiteral("p"), 100, quantity)),
                  SalesScreenState::TapResult::outOfStock);
        EXPECT_TRUE(state.cart().isEmpty()) << quantity;
    }
}

TEST_F(SalesScreenStateTest, TheCartAcceptsMoreUnitsThanTheStock)
{
    const Product scarce = product(QStringLiteral("p"), 250, 2);
    // Stock does not cap the cart. Five taps on a product with 2 in stock give 5 × 250 = 1250.
    for (int tap = 0; tap < 5; ++tap)
        EXPECT_EQ(state.addToCart(scarce), SalesScreenState::TapResult::added);
    ASSERT_EQ(state.cart().size(), 1);
    EXPECT_EQ(state.cart()[0].qty, 5);
    EXPECT_DOUBLE_EQ(state.total(), 1250);
}

TEST_F(SalesScreenStateTest, ALineKeepsItsPriceUntilItsTileIsTappedAgain)
{
    const Product first = product(QStringLiteral("a"), 1000, 5, 700);
    state.addToCart(first);
    state.addToCart(product(QStringLiteral("b"), 10, 5));
    Product repriced = first;
    repriced.name = QStringLiteral("اسم جديد");
    repriced.price = 1500;
    repriced.cost = 900;
    // Replacing the product list leaves the cart line alone, and changeQty keeps its old price
    // 1000 and name.
    state.setProducts({repriced}); // the live list changed; the cart did not
    state.changeQty(QStringLiteral("a"), +1);
    EXPECT_DOUBLE_EQ(state.cart()[0].price, 1000);
    EXPECT_EQ(state.cart()[0].name, first.name);

    // Tapping again refreshes the line's name, price and cost in its original position and adds a
    // unit. The quantity becomes 3, and the total is 3 × 1500 + 10 = 4510.
    state.addToCart(repriced); // the whole line takes the new values, in its place
    ASSERT_EQ(state.cart().size(), 2);
    EXPECT_EQ(state.cart()[0].productId, QStringLiteral("a"));
    EXPECT_EQ(state.cart()[0].qty, 3);
    EXPECT_DOUBLE_EQ(state.cart()[0].price, 1500);
    EXPECT_DOUBLE_EQ(state.cart()[0].cost, 900);
    EXPECT_EQ(state.cart()[0].name, QStringLiteral("اسم جديد"));
    EXPECT_DOUBLE_EQ(state.total(), 4510);
}

TEST_F(SalesScreenStateTest, MinusAndPlus)
{
    state.addToCart(product(QStringLiteral("a"), 100, 5));
    state.addToCart(product(QStringLiteral("b"), 200, 5));
    state.changeQty(QStringLiteral("b"), +1);
    // An unknown id is ignored.
    state.changeQty(QStringLiteral("missing"), +1);
    EXPECT_EQ(state.itemCount(), 3);          // units, not lines
    // Lowering a line from 1 removes it rather than leaving a zero-quantity line.
    state.changeQty(QStringLiteral("a"), -1); // qty 1 -> removed
    ASSERT_EQ(state.cart().size(), 1);
    EXPECT_EQ(state.cart()[0].productId, QStringLiteral("b"));
    EXPECT_TRUE(state.canCheckout());
    state.changeQty(QStringLiteral("b"), -1);
    state.changeQty(QStringLiteral("b"), -1);
    EXPECT_TRUE(state.cart().isEmpty());
    EXPECT_FALSE(state.canCheckout());
}

TEST_F(SalesScreenStateTest, ReceivedDebtAndPaidAmount)
{
    state.addToCart(product(QStringLiteral("a"), 2500, 9));
    state.addToCart(product(QStringLiteral("a"), 2500, 9)); // total 5000
    struct Case
    {
        QString received;
        double read;
        double debt;
        double paid;
    };
    // Received text is trimmed, and unparsable text reads as 0, including "1,5" with a comma. Paid
    // is the reading clamped to between 0 and the total, and debt is the total minus paid. For
    // example, "-100" gives paid 0 and debt 5000, "7000" gives paid 5000 and debt 0, and "2500.5"
    // gives debt 2499.5.
    const QList<Case> cases = {
        {QStringLiteral("2000"), 2000, 3000, 2000},
        {QStringLiteral("5000"), 5000, 0, 5000},
        {QStringLiteral("7000"), 7000, 0, 5000},
        {QString(), 0, 5000, 0},
        {QStringLiteral("abc"), 0, 5000, 0},
        {QStringLiteral(" 2000 "), 2000, 3000, 2000},
        {QStringLiteral("-100"), -100, 5000, 0},
        {QStringLiteral("2500.5"), 2500.5, 2499.5, 2500.5},
        {QStringLiteral("1,5"), 0, 5000, 0},
    };
    for (const Case &c : cases) {
        state.setReceivedText(c.received);
        EXPECT_DOUBLE_EQ(state.received(), c.read) << c.received.toStdString();
        EXPECT_DOUBLE_EQ(state.debtNow(), c.debt) << c.received.toStdString();
        EXPECT_DOUBLE_EQ(state.paidAmount(), c.paid) << c.received.toStdString();
    }
}

TEST_F(SalesScreenStateTest, CheckoutNeedsANameAndAPhone)
{
    state.addToCart(product(QStringLiteral("a"), 100, 9));
    struct Case
    {
        QString name, phone;
        bool nameError, phoneError;
    };
    // In this order: each press sets both flags afresh.
    const QList<Case> cases = {
        {{}, {}, true, true},
        {QStringLiteral("   "), QStringLiteral("0770"), true, false},
        {QStringLiteral("علي"), QString(), false, true},
        {QStringLiteral("علي"), QStringLiteral(" \t"), false, true},
        {QStringLiteral(" علي "), QStringLiteral("0770 123"), false, false},
    };
    // Each checkout call sets both flags afresh, so a field that is now valid has its flag
    // cleared. A blank or whitespace-only name or phone, a tab included, is an error.
    for (const Case &c : cases) {
        state.setCustomerName(c.name);
        state.setCustomerPhone(c.phone);
        const auto step = state.checkout();
        const bool ready = !c.nameError && !c.phoneError;
        EXPECT_EQ(step, ready ? SalesScreenState::CheckoutStep::chooseReceipt
                              : SalesScreenState::CheckoutStep::missingDetails);
        EXPECT_EQ(state.nameError(), c.nameError) << c.name.toStdString();
        EXPECT_EQ(state.phoneError(), c.phoneError) << c.phone.toStdString();
    }
}

TEST_F(SalesScreenStateTest, TypingDoesNotClearTheRedBorders)
{
    state.addToCart(product(QStringLiteral("a"), 100, 9));
    // The failed checkout sets both flags. A later edit leaves them until checkout runs again.
    state.checkout();
    state.setCustomerName(QStringLiteral("علي"));
    EXPECT_TRUE(state.nameError());
    EXPECT_TRUE(state.phoneError());
}

TEST_F(SalesScreenStateTest, FiltersChangeTheCatalogueNotTheCart)
{
    int catalogueSignals = 0;
    QObject::connect(&state, &SalesScreenState::catalogueChanged, [&] { ++catalogueSignals; });
    Product router = product(QStringLiteral("r"), 100, 1);
    router.category = QStringLiteral("راوترات");
    Product phone = product(QStringLiteral("m"), 300, 1);
    phone.category = QStringLiteral("موبايل");
    // Rows are indexes into the products. Filtering to one category gives {0}. With every category
    // and price high to low, the phone (300) comes before the router (100), giving {1, 0}.
    state.setProducts({router, phone});
    state.setCategory(QStringLiteral("راوترات"));
    EXPECT_EQ(state.catalogueRows(), (std::vector<int>{0}));
    state.setSortMode(SalesScreenState::SortMode::priceHighLow);
    state.setCategory(std::nullopt); // every category again; the sort still applies
    EXPECT_EQ(state.catalogueRows(), (std::vector<int>{1, 0}));
    // Four changes give four signals: the product list, the category, the sort and the category
    // again.
    EXPECT_EQ(catalogueSignals, 4);
    EXPECT_TRUE(state.cart().isEmpty());
}
