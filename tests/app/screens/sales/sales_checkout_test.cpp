/*
 * Tests SalesScreenState against the shop fixture's backend through full checkouts. The fixture
 * provides the store id, service, recording opener, live invoices and customers lists, and product
 * and document lookups. Each test builds a state that watches products, and adds products through
 * a helper that waits until the state has received them. Checkouts then run through
 * performCheckout, and the tests compare the stored invoice, customer debt and stock, the WhatsApp
 * link sent, and how the cart and form are reset or kept.
 */
#include "app/screens/sales/sales_screen_state.h"
#include "tests/app/screens/sales/sales_shop_fixture.h"

#include <QUrlQuery>

#include <algorithm>

using namespace zelvanor;

namespace {

// The point of sale's state on that shop.
class SalesCheckoutTest : public zelvanor::testing::SalesShopTest
{
protected:
    void SetUp() override
    {
        SalesShopTest::SetUp();
        state = std::make_unique<SalesScreenState>(kStore, QStringLiteral("سارة البائعة"),
                                                   QStringLiteral("متجر النور"));
        // Products are watched before any are added, so later additions reach the state's list.
        state->watchProducts();
    }
    void TearDown() override
    {
        state.reset();
        SalesShopTest::TearDown();
    }

    // Hides the fixture's addProduct and also waits until the state has the new id. Cart taps need
    // the state's own copy of the product.
    QString addProduct(const QString &name, double price, qint64 quantity)
    {
        const QString id = SalesShopTest::addProduct(name, price, quantity);
        const bool seen = QTest::qWaitFor([&] {
            return std::any_of(state->products().begin(), state->products().end(),
                               [&](const Product &p) { return p.id == id; });
        });
        EXPECT_TRUE(seen) << "the point of sale never saw " << name.toStdString();
        return id;
    }
    // The id must already be in the state's products, because the find_if result is dereferenced
    // directly.
    const Product &productInState(const QString &id) const
    {
        return *std::find_if(state->products().begin(), state->products().end(),
                             [&](const Product &p) { return p.id == id; });
    }
    // Leading, trailing and inner spaces and a dash in the name and phone test trimming. Checkout
    // must reach chooseReceipt, otherwise the helper stops.
    void fillCustomer(const QString &received)
    {
        state->setCustomerName(QStringLiteral(" علي حسن "));
        state->setCustomerPhone(QStringLiteral("0770 123-4567 "));
        state->setReceivedText(received);
        ASSERT_EQ(state->checkout(), SalesScreenState::CheckoutStep::chooseReceipt);
    }

    std::unique_ptr<SalesScreenState> state;
};

} // namespace

TEST_F(SalesCheckoutTest, ACreditSaleStoresTheInvoiceStockAndDebtThenSendsTheReceipt)
{
    // Price 2500 at quantity 2 gives a total of 5000. Receiving 2000 leaves a debt of 3000, and
    // stock falls from 4 to 2.
    const QString router = addProduct(QStringLiteral("راوتر"), 2500, 4);
    state->setQuery(QStringLiteral("راو"));
    state->setSortMode(SalesScreenState::SortMode::priceHighLow);
    state->addToCart(productInState(router));
    state->addToCart(productInState(router));
    state->setPaymentMethod(PaymentMethod::zainCash);
    fillCustomer(QStringLiteral("2000"));

    // At the moment WhatsApp is asked to open, the sale must already be stored.
    bool storedWhenOpened = false;
    // open runs this hook before returning, and the hook waits for the invoice to appear. The test
    // thus checks that the sale is stored before the receipt is sent, not after.
    opener->onOpen = [&](const QUrl &) {
        storedWhenOpened = QTest::qWaitFor([&] { return !invoices.isEmpty(); });
    };
    const auto outcome = QCoro::waitFor(state->performCheckout(true));
    ASSERT_TRUE(outcome.stored) << outcome.error.toStdString();
    EXPECT_TRUE(storedWhenOpened);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !customers.isEmpty() && !invoices.isEmpty(); }));
    ASSERT_EQ(customers.size(), 1);
    // The name is trimmed, and so is the phone at its ends, but the phone keeps its inner space
    // and dash.
    EXPECT_EQ(customers[0].name, QStringLiteral("علي حسن"));
    EXPECT_EQ(customers[0].phone, QStringLiteral("0770 123-4567"));
    EXPECT_DOUBLE_EQ(customers[0].debt, 3000);
    EXPECT_EQ(customers[0].ordersCount, 1);
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_DOUBLE_EQ(invoices[0].total, 5000);
    EXPECT_DOUBLE_EQ(invoices[0].paidAmount, 2000);
    EXPECT_EQ(invoices[0].paymentMethod, PaymentMethod::zainCash);
    EXPECT_EQ(invoices[0].soldByName, QStringLiteral("سارة البائعة"));
    ASSERT_EQ(invoices[0].items.size(), 1);
    EXPECT_EQ(invoices[0].items[0].qty, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return liveProduct(router)->quantity == 2; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return productInState(router).quantity == 2; }));

    // The receipt, and the WhatsApp link carrying exactly its text to the typed phone.
    ASSERT_TRUE(state->lastInvoice().has_value());
    const Invoice &receipt = *state->lastInvoice();
    EXPECT_DOUBLE_EQ(receipt.debtAmount(), 3000);
    // The receipt copy drops the seller's name even though the stored invoice keeps it.
    EXPECT_FALSE(receipt.soldByName.has_value());
    ASSERT_EQ(opener->opened.size(), 1);
    const QUrl link = opener->opened[0];
    EXPECT_EQ(link.scheme(), QStringLiteral("whatsapp"));
    const QUrlQuery query(link);
    // The phone "0770 123-4567" loses its space and dash, and its leading 0 is replaced by 964,
    // giving 9647701234567.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("phone")), QStringLiteral("9647701234567"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              state->buildReceiptMessage(receipt));
    EXPECT_TRUE(state->buildReceiptMessage(receipt).contains(
        QStringLiteral("المتبقي كدين: 3000 د.ع\nشكراً لتعاملكم معنا")));

    // The cart and the customer card start afresh; the catalogue's filters stay.
    EXPECT_TRUE(state->cart().isEmpty());
    EXPECT_TRUE(state->customerName().isEmpty());
    EXPECT_TRUE(state->customerPhone().isEmpty());
    // The form returns to its starting values, received "0" and cash, while the search and sort
    // stay.
    EXPECT_EQ(state->receivedText(), QStringLiteral("0"));
    EXPECT_EQ(state->paymentMethod(), PaymentMethod::cash);
    EXPECT_FALSE(state->busy());
    EXPECT_EQ(state->query(), QStringLiteral("راو"));
    EXPECT_EQ(state->sortMode(), SalesScreenState::SortMode::priceHighLow);
    // Closing the receipt clears lastInvoice.
    state->closeReceipt();
    EXPECT_FALSE(state->lastInvoice().has_value());
}

TEST_F(SalesCheckoutTest, SaveOnlyStoresAPaidSaleWithoutWhatsappOrDebt)
{
    const QString cable = addProduct(QStringLiteral("كيبل"), 5000, 10);
    state->addToCart(productInState(cable));
    // Receiving 7000 for a 5000 sale stores 5000 as paid. Because no debt results, no customer
    // document is written although a name and phone were given.
    fillCustomer(QStringLiteral("7000")); // more than the total: no change is computed
    const auto outcome = QCoro::waitFor(state->performCheckout(false));
    ASSERT_TRUE(outcome.stored) << outcome.error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !invoices.isEmpty(); }));
    EXPECT_DOUBLE_EQ(invoices[0].paidAmount, 5000);
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(customers.isEmpty());
    ASSERT_TRUE(state->lastInvoice().has_value());
    EXPECT_DOUBLE_EQ(state->lastInvoice()->paidAmount, 5000);
    EXPECT_FALSE(state->lastInvoice()->isCredit());
}

TEST_F(SalesCheckoutTest, ASaleWithAProductDeletedMeanwhileStoresNothingAndKeepsTheCart)
{
    const QString kept = addProduct(QStringLiteral("مودم"), 1000, 5);
    const QString gone = addProduct(QStringLiteral("سويچ"), 2000, 5);
    state->addToCart(productInState(kept));
    state->addToCart(productInState(gone));
    fillCustomer(QStringLiteral("0"));
    // The product is deleted after it is in the cart and before checkout.
    QCoro::waitFor(service.deleteProduct(gone, QStringLiteral("سويچ")));

    // The checkout fails as a whole. Nothing is stored, the remaining product's stock is
    // untouched, and the cart and typed fields are kept as entered, untrimmed.
    const auto outcome = QCoro::waitFor(state->performCheckout(true));
    EXPECT_FALSE(outcome.stored);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_TRUE(opener->opened.isEmpty()); // nothing stored, nothing sent
    EXPECT_FALSE(state->busy());
    EXPECT_FALSE(state->lastInvoice().has_value());
    ASSERT_EQ(state->cart().size(), 2);
    EXPECT_EQ(state->customerName(), QStringLiteral(" علي حسن "));
    EXPECT_EQ(state->receivedText(), QStringLiteral("0"));

    // The stored data: no invoice, no customer, the remaining product's stock untouched.
    EXPECT_EQ(documentsIn(QStringLiteral("invoices")), 0);
    EXPECT_EQ(documentsIn(QStringLiteral("customers")), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !liveProduct(gone).has_value(); }));
    EXPECT_EQ(liveProduct(kept)->quantity, 5);
    EXPECT_TRUE(invoices.isEmpty());
}

TEST_F(SalesCheckoutTest, RestockFromTheSaleMakesAnOutOfStockProductAvailable)
{
    const QString empty = addProduct(QStringLiteral("بطارية"), 2500.75, 0);
    EXPECT_EQ(state->addToCart(productInState(empty)), SalesScreenState::TapResult::outOfStock);
    // The arguments 6, 1200 and 2501 come back as quantity, cost and price. The product is not put
    // into the cart.
    QCoro::waitFor(state->restockProduct(productInState(empty), 6, 1200, 2501));
    EXPECT_TRUE(QTest::qWaitFor([&] { return productInState(empty).quantity == 6; }));
    EXPECT_DOUBLE_EQ(productInState(empty).price, 2501);
    EXPECT_DOUBLE_EQ(productInState(empty).cost, 1200);
    EXPECT_TRUE(state->cart().isEmpty());
}

TEST_F(SalesCheckoutTest, AWhatsappThatCannotBeOpenedStillShowsTheStoredSale)
{
    const QString router = addProduct(QStringLiteral("راوتر"), 2500, 4);
    state->addToCart(productInState(router));
    fillCustomer(QStringLiteral("2500"));
    // With no accepted scheme and https set to fail, the opener records two attempts. The sale
    // still counts as stored, with a WhatsApp error reported.
    opener->acceptedSchemes = {};               // no WhatsApp application
    opener->throwFor = QStringLiteral("https"); // and the web page fails too
    const auto outcome = QCoro::waitFor(state->performCheckout(true));
    EXPECT_TRUE(outcome.stored);
    EXPECT_FALSE(outcome.whatsappError.isEmpty());
    EXPECT_EQ(opener->opened.size(), 2);
    EXPECT_EQ(documentsIn(QStringLiteral("invoices")), 1);
    // The sale is stored, so the cart must not invite a second one.
    EXPECT_TRUE(state->cart().isEmpty());
    EXPECT_TRUE(state->lastInvoice().has_value());
    EXPECT_FALSE(state->busy());
}
