/*
 * Drives a credit sale through the point-of-sale state into the shop's store, then opens the debts
 * screen and the sales history side by side and pays the debt through the payment dialog.
 * sellOnCredit must run before openScreens so that both screens find the sale on their first load.
 * tapPay clicks the pay button of the first row and wraps whatever dialog opens in a driver. The
 * first test follows one balance from 3000 to 1800 to -200 on the screen, on the stored customer
 * and in the history. The second makes the payment write fail and checks that the dialog keeps its
 * state.
 */
#include "app/screens/debts/debtor_list_view.h"
#include "app/screens/debts/debts_screen.h"
#include "app/screens/debts/payment_form.h"
#include "app/screens/sales/sales_screen_state.h"
#include "app/screens/sales_history/sales_history_screen.h"
#include "app/screens/shell/focus_request.h"
#include "app/widgets/stat_card.h"
#include "tests/app/screens/debts/debts_test_helpers.h"
#include "tests/app/screens/sales/sales_shop_fixture.h"
#include "tests/support/held_write_lock.h"

#include <algorithm>

using namespace zelvanor;
using zelvanor::testing::PaymentDialogDriver;
using zelvanor::testing::toastsOver;

namespace {

// A credit sale at the point of sale, then the debts screen and the sales history of that shop.
class DebtsPaymentFlowTest : public zelvanor::testing::SalesShopTest
{
protected:
    // The screens and the point-of-sale state are released before SalesShopTest::TearDown runs, so
    // none of them is still alive during the base fixture's own teardown.
    void TearDown() override
    {
        debts.reset();
        history.reset();
        pos.reset();
        SalesShopTest::TearDown();
    }

    // Sells one product priced at total to a named customer with a received amount below the
    // total, and the rest becomes the customer's debt: 5000 with "2000" received leaves 3000 owed.
    void sellOnCredit(double total, const QString &received)
    {
        pos = std::make_unique<SalesScreenState>(kStore, QStringLiteral("سارة"),
                                                 QStringLiteral("متجر النور"));
        // The point-of-sale state must be watching products, or the product added next never
        // reaches pos->products().
        pos->watchProducts();
        const QString id = addProduct(QStringLiteral("راوتر"), total, 10);
        // addProduct writes through the store, and the live product list delivers the product some
        // time later; the find_if below dereferences its result unchecked, so it must not run
        // until the product is in the list.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return std::any_of(pos->products().begin(), pos->products().end(),
                               [&](const Product &p) { return p.id == id; });
        }));
        pos->addToCart(*std::find_if(pos->products().begin(), pos->products().end(),
                                     [&](const Product &p) { return p.id == id; }));
        pos->setCustomerName(QStringLiteral("علي حسن"));
        pos->setCustomerPhone(QStringLiteral("0770 123"));
        pos->setReceivedText(received);
        // With a cart and a customer filled in, checkout stops at the receipt choice;
        // performCheckout is then run to completion, and if the sale was not stored its error text
        // is printed.
        ASSERT_EQ(pos->checkout(), SalesScreenState::CheckoutStep::chooseReceipt);
        const auto outcome = QCoro::waitFor(pos->performCheckout(false));
        ASSERT_TRUE(outcome.stored) << outcome.error.toStdString();
    }

    void openScreens()
    {
        // The screen gets the test's focus holder, so focus requests set on it reach the screen.
        debts = std::make_unique<DebtsScreen>(kStore, QStringLiteral("متجر النور"), &focus);
        debts->resize(1100, 700);
        debts->show();
        history = std::make_unique<SalesHistoryScreen>(kStore);
        history->resize(1100, 700);
        history->show();
    }

    // Reads the first debtor's balance, or 0 once the list is empty, so polling on it never
    // indexes an empty list.
    double debtOnScreen() const
    {
        const QList<Customer> &rows = debts->state().debtors();
        return rows.isEmpty() ? 0 : rows[0].debt;
    }

    // Clicks the centre of the pay button that the list reports for row 0. A missing dialog is
    // only an EXPECT failure here, so callers must check pay.dialog themselves.
    PaymentDialogDriver tapPay()
    {
        DebtorListView *list = debts->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->payButtonRect(0).center());
        auto *dialog = topDialogOf(debts.get());
        EXPECT_NE(dialog, nullptr);
        return PaymentDialogDriver{dialog};
    }

    FocusRequest focus;
    std::unique_ptr<SalesScreenState> pos;
    std::unique_ptr<DebtsScreen> debts;
    std::unique_ptr<SalesHistoryScreen> history;
};

} // namespace

// 5000 sold with 2000 received makes one debtor owing 3000, and the history's received figure is
// 2000.
TEST_F(DebtsPaymentFlowTest, ACreditSaleIsPaidOnTheDebtsScreenAndShowsInTheHistory)
{
    sellOnCredit(5000, QStringLiteral("2000"));
    openScreens();
    ASSERT_TRUE(QTest::qWaitFor([&] { return debts->list()->model()->rowCount() == 1; }, 5000));
    EXPECT_EQ(debts->state().debtors()[0].name, QStringLiteral("علي حسن"));
    EXPECT_DOUBLE_EQ(debtOnScreen(), 3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->state().entries().size() == 1; }, 5000));
    EXPECT_DOUBLE_EQ(history->state().received(), 2000);

    const PaymentDialogDriver pay = tapPay();
    ASSERT_NE(pay.dialog, nullptr);
    EXPECT_EQ(pay.dialog->title(), QStringLiteral("تسديد دفعة - علي حسن"));
    // The amount field starts at the whole debt, 3000.
    EXPECT_EQ(pay.amount()->text(), QStringLiteral("3000"));
    pay.type(QStringLiteral("1200"));
    pay.confirm();
    // The dialog closes only after the payment write succeeds, so its disappearance marks the end
    // of the write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(debts.get()) == nullptr; }, 5000));
    EXPECT_TRUE(toastsOver(debts.get()).contains(QStringLiteral("تم تسجيل دفعة من علي حسن")));

    // The balance came down on the server and reaches the screen through the live list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return debtOnScreen() == 1800; }, 5000));
    // customers is the fixture's live copy of the stored customers: 3000 - 1200 = 1800 is also the
    // stored balance, not just the screen's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return customers[0].debt == 1800; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->state().entries().size() == 2; }, 5000));
    const HistoryEntries &entries = history->state().entries();
    // Entry 0 is the payment, ahead of the earlier sale: the history lists the newest first.
    EXPECT_TRUE(entries.isPayment(0));
    EXPECT_EQ(entries.title(0), QStringLiteral("تسديد دين — علي حسن"));
    EXPECT_DOUBLE_EQ(entries.received(0), 1200);
    // The history adds payments to the received figure: 2000 from the sale plus 1200 paid gives
    // 3200.
    EXPECT_DOUBLE_EQ(history->state().received(), 3200);
    // The card counts up to its number, so its text is read only after the count has finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return history->receivedCard()->countFinished(); }, 5000));
    EXPECT_EQ(history->receivedCard()->numberText(), QStringLiteral("3,200 د.ع"));

    // Paying more than is owed leaves the balance below 0 and the list without him.
    const PaymentDialogDriver rest = tapPay();
    rest.type(QStringLiteral("2000"));
    rest.confirm();
    // 2000 against 1800 owed leaves -200. Only positive balances are debtors, so the list empties
    // and the total drops to 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return debts->state().debtors().isEmpty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return customers[0].debt == -200; }, 5000));
    EXPECT_TRUE(debts->emptyText()->isVisible());
    EXPECT_DOUBLE_EQ(debts->state().totalDebt(), 0);
}

// Nothing received, so the whole 5000 is owed. The test checks that a failing write leaves no
// payment behind and leaves the dialog as the user filled it in.
TEST_F(DebtsPaymentFlowTest, AFailedWriteKeepsTheDialogOpenWithItsErrorAndTheTypedAmount)
{
    sellOnCredit(5000, QStringLiteral("0"));
    openScreens();
    ASSERT_TRUE(QTest::qWaitFor([&] { return debts->list()->model()->rowCount() == 1; }, 5000));
    const QString id = debts->state().debtors()[0].id;

    const PaymentDialogDriver pay = tapPay();
    ASSERT_NE(pay.dialog, nullptr);
    pay.type(QStringLiteral("750"));
    // Another device removed the customer meanwhile: the batch's update finds no document.
    deleteDocument(QStringLiteral("stores/%1/customers/%2").arg(kStore, id));
    {
        // The write waits behind another program's: the dialog shows it under way.
        zelvanor::testing::HeldWriteLock otherWriter(databaseFile());
        // While this lock is held, the payment write cannot go through. When the block ends, the
        // lock is released and the write goes on to fail on the deleted customer.
        ASSERT_TRUE(otherWriter.held());
        pay.confirm();
        QTest::qWait(100);
        // After 100 ms the dialog shows the write as under way and shows no error yet.
        EXPECT_TRUE(pay.actions()->isBusy());
        EXPECT_FALSE(pay.error()->isVisible());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return pay.error()->isVisible(); }, 5000));
    // The error text starts with the form's fixed failure text and then carries the reason.
    EXPECT_TRUE(pay.error()->text().startsWith(paymentform::kWriteFailed));
    EXPECT_GT(pay.error()->text().size(), paymentform::kWriteFailed.size()); // and why
    EXPECT_FALSE(pay.actions()->isBusy());
    EXPECT_EQ(pay.amount()->text(), QStringLiteral("750"));
    EXPECT_EQ(topDialogOf(debts.get()), pay.dialog);
    EXPECT_FALSE(toastsOver(debts.get()).contains(QStringLiteral("تم تسجيل دفعة من علي حسن")));
    // No payment document was written either, so the failed update left nothing stored.
    EXPECT_EQ(documentsIn(QStringLiteral("payments")), 0);
    // The short wait gives a stray payment entry time to reach the history before it is counted.
    QTest::qWait(100);
    EXPECT_EQ(history->state().entries().size(), 1); // the sale alone
}
