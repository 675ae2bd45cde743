/*
 * Checks DebtsScreen on a shop fixture whose customers and invoices come from real checkouts
 * through service. sell makes one sale and creates the product on first use. open builds and shows
 * a new screen at a given width and waits for hasData. waitForRows polls the list model, and tap
 * clicks in the list's viewport at points the list reports for rows and buttons. The tests cover
 * loading and the empty state, the figures, the compact layout, the reminder link, the details and
 * payment dialogs, focus requests and page margins.
 */
#include "app/screens/debts/debtor_list_view.h"
#include "app/screens/debts/debts_screen.h"
#include "app/screens/shell/focus_request.h"
#include "app/widgets/stat_card.h"
#include "tests/app/screens/debts/debts_test_helpers.h"
#include "tests/app/screens/sales/sales_shop_fixture.h"
#include "tests/support/visual_order.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QUrlQuery>

using namespace zelvanor;
using zelvanor::testing::PaymentDialogDriver;

namespace {

// The debts screen on a shop whose customers and invoices come from credit sales.
class DebtsScreenTest : public zelvanor::testing::SalesShopTest
{
protected:
    void TearDown() override
    {
        screen.reset();
        SalesShopTest::TearDown();
    }

    // The unit price is total / qty, so the line sums to total; qty only shapes the items text.
    // Paying less than total leaves the difference as the customer's debt.
    void sell(double total, double paid, const QString &name, const QString &phone,
              const QString &item = QStringLiteral("راوتر"), qint64 qty = 1)
    {
        if (m_product.isEmpty())
            m_product = addProduct(QStringLiteral("راوتر"), 1000, 1000000);
        QCoro::waitFor(service.checkout({InvoiceItem{m_product, item, total / qty, 0, qty}}, total,
                                        paid, PaymentMethod::cash, name, phone,
                                        QStringLiteral("سارة")));
        // The short wait keeps creation times apart, which the newest-first and oldest-first
        // checks depend on.
        QTest::qWait(3); // each sale at a time of its own
    }

    // Replaces any earlier screen. It returns even if hasData never arrives, because the wait is
    // only an EXPECT.
    DebtsScreen &open(int width = 1100)
    {
        screen = std::make_unique<DebtsScreen>(kStore, QStringLiteral("متجر النور"), &focus);
        screen->resize(width, 700);
        screen->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->state().hasData(); }, 5000));
        return *screen;
    }

    bool waitForRows(int count)
    {
        return QTest::qWaitFor([&] { return screen->list()->model()->rowCount() == count; }, 5000);
    }

    // Looks a debtor up by name, because the list order depends on sale times; returns -1 when
    // there is none.
    int rowOf(const QString &name) const
    {
        const QList<Customer> &rows = screen->state().debtors();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return -1;
    }

    void tap(const QPoint &where)
    {
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, where);
    }

    FocusRequest focus;
    std::unique_ptr<DebtsScreen> screen;
    QString m_product;
};

} // namespace

TEST_F(DebtsScreenTest, LoadsThenShowsNoDebtsWithBothFiguresAtZero)
{
    // A screen built before its lists arrive reports that it is loading.
    screen = std::make_unique<DebtsScreen>(kStore, QStringLiteral("متجر النور"), &focus);
    EXPECT_TRUE(screen->isLoading());
    sell(1000, 1000, QStringLiteral("دافع"), QStringLiteral("0770")); // paid in full: no customer
    // open replaces the screen built above with a fresh one.
    open();
    EXPECT_FALSE(screen->isLoading());
    EXPECT_TRUE(screen->emptyText()->isVisible());
    EXPECT_EQ(screen->emptyText()->text(), QStringLiteral("لا توجد ديون حالياً"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->totalCard()->countFinished(); }, 3000));
    EXPECT_EQ(screen->totalCard()->numberText(), QStringLiteral("0 د.ع"));
    EXPECT_EQ(screen->countCard()->numberText(), QStringLiteral("0"));
}

TEST_F(DebtsScreenTest, ListsTheDebtorsNewestFirstWithTheirFiguresAndCrossesTheCompactWidth)
{
    sell(3000, 1000, QStringLiteral("الأول"), QStringLiteral("0770"));
    sell(1500.5, 0, QStringLiteral("الثاني"), QString());
    open();
    ASSERT_TRUE(waitForRows(2));
    // The second sale is the newer one, so it is row 0.
    EXPECT_EQ(screen->state().debtors()[0].name, QStringLiteral("الثاني"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->totalCard()->countFinished(); }, 3000));
    // 2000 still owed by the first buyer plus 1500.5 by the second gives 3500.5, which is shown
    // rounded with a thousands separator.
    EXPECT_EQ(screen->totalCard()->numberText(), QStringLiteral("3,501 د.ع"));
    EXPECT_EQ(screen->countCard()->numberText(), QStringLiteral("2"));

    EXPECT_FALSE(screen->isCompact());
    // A debtor without a phone gets no reminder button.
    EXPECT_TRUE(screen->list()->reminderButtonRect(rowOf("الثاني")).isEmpty()); // no phone
    EXPECT_FALSE(screen->list()->reminderButtonRect(rowOf("الأول")).isEmpty());
    // The layout turns compact below a width of 700: 699 is compact and 700 is not.
    screen->resize(699, 700);
    EXPECT_TRUE(screen->isCompact());
    EXPECT_TRUE(screen->list()->isCompact());
    EXPECT_EQ(screen->list()->visualRect(screen->list()->model()->index(0, 0)).height(),
              DebtorListView::kCompactRowHeight);
    screen->resize(700, 700);
    EXPECT_FALSE(screen->isCompact());
}

TEST_F(DebtsScreenTest, TheReminderButtonHandsTheReminderToWhatsapp)
{
    sell(2000.4, 0, QStringLiteral("زهراء"), QStringLiteral("0780 111"));
    // The check runs at the wide layout and at the compact one, each time on a fresh screen.
    for (const int width : {1100, 600}) {
        opener->opened.clear();
        open(width);
        ASSERT_TRUE(waitForRows(1));
        tap(screen->list()->reminderButtonRect(0).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return opener->opened.size() == 1; }, 3000)) << width;
        const QUrlQuery query(opener->opened[0]);
        // The phone is sent with its spaces and leading zero dropped and 964 put in front: "0780
        // 111" becomes 964780111.
        EXPECT_EQ(query.queryItemValue("phone"), QStringLiteral("964780111"));
        // The 2000.4 debt reads as 2000 in the message.
        EXPECT_EQ(query.queryItemValue("text", QUrl::FullyDecoded),
                  QStringLiteral("هلا زهراء، تحية من محل متجر النور. يرجى تسديد المبلغ المتبقي "
                                 "بذمتك وهو 2000 د.ع بأقرب وقت. شكراً إلك."));
        EXPECT_EQ(topDialogOf(screen.get()), nullptr); // a button, not the row
    }
}

TEST_F(DebtsScreenTest, TheDetailsListTheCreditSalesOldestFirstAndLeadToThePayment)
{
    // Without a phone, each credit sale makes a customer of its own: 10000/4000 and 900/0 give two
    // debtors. The fully paid 600 sale makes no customer but is still one of the three invoices.
    sell(10000, 4000, QStringLiteral("بلا رقم"), QString(), QStringLiteral("راوتر"), 3);
    sell(600, 600, QStringLiteral("بلا رقم"), QString()); // paid: not a credit sale
    sell(900, 0, QStringLiteral("بلا رقم"), QString(), QStringLiteral("كيبل"), 1);
    open();
    ASSERT_TRUE(waitForRows(2)); // no phone: every credit sale made a customer of its own
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->state().invoices().size() == 3; }, 5000));
    // Row 0 is the newer 900 debtor, yet its details show both credit sales, because they are
    // matched by name.
    tap(screen->list()->visualRect(screen->list()->model()->index(0, 0)).center());
    AppDialogFrame *details = topDialogOf(screen.get());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->title(), QStringLiteral("تفاصيل دين - بلا رقم"));
    QStringList shown;
    for (QLabel *l : details->findChildren<QLabel *>())
        shown.append(l->text());
    // Found by name: both credit sales, the whole total of each, oldest first.
    EXPECT_TRUE(shown.contains(QStringLiteral("10000 د.ع")));
    EXPECT_TRUE(shown.contains(QStringLiteral("راوتر × 3")));
    EXPECT_TRUE(shown.contains(QStringLiteral("كيبل × 1")));
    EXPECT_LT(shown.indexOf(QStringLiteral("راوتر × 3")),
              shown.indexOf(QStringLiteral("كيبل × 1")));
    EXPECT_FALSE(shown.contains(QStringLiteral("600 د.ع")));
    EXPECT_TRUE(shown.contains(QStringLiteral("ما أكو رقم")));
    // After "أخذ بتاريخ" the sale's date and time read as one text written left to right:
    // "2026-08-09 - 02:05 م", the date at the left of the time.
    for (QLabel *l : details->findChildren<QLabel *>()) {
        if (!l->text().startsWith(QStringLiteral("أخذ بتاريخ ")))
            continue;
        const QRegularExpressionMatch when =
            QRegularExpression(QStringLiteral("(\\d{4}-\\d{2}-\\d{2}) - (\\d{2}:\\d{2}) [صم]"))
                .match(l->text());
        ASSERT_TRUE(when.hasMatch()) << l->text().toStdString();
        const QString digits = when.captured(1) + QStringLiteral(" - ") + when.captured(2);
        EXPECT_TRUE(zelvanor::testing::drawnLeftToRight(l->text(), digits, l->font()))
            << l->text().toStdString();
        EXPECT_LT(zelvanor::testing::drawnX(l->text(), int(when.capturedStart(1)) + 1, l->font()),
                  zelvanor::testing::drawnX(l->text(), int(when.capturedStart(2)) + 1, l->font()))
            << l->text().toStdString();
    }

    // The details dialog's pay button opens the payment dialog on top of it.
    QTest::mouseClick(details->findChild<QPushButton *>("detailsPayButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            AppDialogFrame *top = topDialogOf(screen.get());
            return top && top != details && top->title() == QStringLiteral("تسديد دفعة - بلا رقم");
        },
        3000));
}

TEST_F(DebtsScreenTest, ADebtorWithoutInvoicesSaysSo)
{
    // A customer document written directly, with an empty name and a debt but no invoices behind
    // it.
    setDocument(QStringLiteral("stores/%1/customers/old").arg(kStore),
                {{"name", QString()}, {"phone", "0790"}, {"debt", 50.0}, {"ordersCount", 1}});
    open();
    ASSERT_TRUE(waitForRows(1));
    // openDetails is called directly; no row is clicked.
    screen->openDetails(screen->state().debtors()[0]);
    AppDialogFrame *details = topDialogOf(screen.get());
    ASSERT_NE(details, nullptr);
    auto *none = details->findChild<QLabel *>("noCreditInvoices");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("ما أكو فواتير دين مسجلة على هذا الزبون"));
}

TEST_F(DebtsScreenTest, ThePaymentDialogProposesTheRoundedDebtAndRefusesBadAmounts)
{
    sell(1500.5, 0, QStringLiteral("علي"), QStringLiteral("0770"));
    open();
    ASSERT_TRUE(waitForRows(1));
    screen->openPayment(screen->state().debtors()[0]);
    const PaymentDialogDriver pay{topDialogOf(screen.get())};
    ASSERT_NE(pay.dialog, nullptr);
    // A debt of 1500.5 is proposed as 1501.
    EXPECT_EQ(pay.amount()->text(), QStringLiteral("1501"));
    for (const QString &bad : {QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("مية")}) {
        pay.type(bad);
        pay.confirm();
        // A refused amount shows its error on the field and never starts the write, so the actions
        // are not busy.
        EXPECT_EQ(pay.amount()->errorText(), QStringLiteral("أدخل مبلغ صحيح")) << bad.toStdString();
        EXPECT_FALSE(pay.actions()->isBusy());
    }
    QTest::qWait(100);
    // After a short wait there is still no payment document, and the dialog is still the top one.
    EXPECT_EQ(documentsIn(QStringLiteral("payments")), 0);
    EXPECT_EQ(topDialogOf(screen.get()), pay.dialog);
}

TEST_F(DebtsScreenTest, AFocusRequestOpensThePaymentOfADebtorOnlyAndAlwaysClearsTheHolder)
{
    sell(800, 0, QStringLiteral("مدين"), QStringLiteral("0771"));
    sell(800, 0, QStringLiteral("سدد"), QStringLiteral("0772"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return customers.size() == 2; }, 5000));
    // The order of the live customers is not relied on, so each customer is picked out by name.
    const Customer paid = customers[0].name == QStringLiteral("سدد") ? customers[0] : customers[1];
    // Paying the whole 800 brings this customer to 0, so only the other one stays a debtor.
    QCoro::waitFor(service.recordPayment(paid, 800));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(customers.begin(), customers.end(),
                               [](const Customer &c) { return c.debt == 0; });
        },
        5000));
    const QString debtorId =
        customers[0].name == QStringLiteral("مدين") ? customers[0].id : customers[1].id;

    // The screen acts only on changes of the holder. A value set before it exists neither opens a
    // dialog nor gets cleared.
    focus.setValue(debtorId); // set before the screen listens: not acted on
    open();
    ASSERT_TRUE(waitForRows(1));
    QTest::qWait(50);
    EXPECT_EQ(topDialogOf(screen.get()), nullptr);
    EXPECT_EQ(focus.value(), debtorId);
    focus.clear();

    // A customer owing nothing gets no dialog, but the holder is still cleared.
    focus.setValue(paid.id); // owes nothing: nothing opens, the holder is cleared
    ASSERT_TRUE(QTest::qWaitFor([&] { return !focus.value().has_value(); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(topDialogOf(screen.get()), nullptr);

    // A debtor's id opens the payment dialog for that debtor and clears the holder.
    focus.setValue(debtorId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) != nullptr; }, 3000));
    EXPECT_EQ(topDialogOf(screen.get())->title(), QStringLiteral("تسديد دفعة - مدين"));
    EXPECT_FALSE(focus.value().has_value());
}

// The page keeps clear of the window's edges and the sidebar, less so in a narrow window.
TEST_F(DebtsScreenTest, ThePageKeepsClearOfTheWindowsEdges)
{
    sell(3000, 1000, QStringLiteral("الأول"), QStringLiteral("0770"));
    open();
    ASSERT_TRUE(waitForRows(1));
    // Both figures are checked at each width: at least 26 px from the edges when wide and 16 px
    // when narrow, with the list starting less than 34 px from the left.
    for (const auto &[width, margin] : {std::pair{1100, 26}, std::pair{650, 16}}) {
        screen->resize(width, 700);
        QApplication::processEvents();
        const QRect list(screen->list()->mapTo(screen.get(), QPoint(0, 0)),
                         screen->list()->size());
        const QRect card(screen->totalCard()->mapTo(screen.get(), QPoint(0, 0)),
                         screen->totalCard()->size());
        EXPECT_GE(card.top(), margin) << width;
        EXPECT_GE(list.left(), margin) << width;
        EXPECT_LE(list.right(), width - 1 - margin) << width;
        EXPECT_LE(list.bottom(), 700 - 1 - margin) << width;
        EXPECT_LT(list.left(), 26 + 8) << width; // and no more than that
    }
}
