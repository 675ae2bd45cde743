/*
 * Saves PNG pictures of the debts screen and the sales history in the dark palette, into the
 * folder named by ZELVANOR_SHOTS_DIR, and skips when that variable is unset. It first shoots an
 * empty shop wide and compact. Then it makes five sales and shoots the debtor list, the details
 * dialog, a refused payment amount and a failed payment write. Last, it writes four days of
 * invoices and payments directly to the store and shoots the history with its date picker, a date
 * range and a narrow window. Each picture comes from shot, which waits for animations and then
 * saves the whole window.
 */
#include "app/screens/debts/debtor_list_view.h"
#include "app/screens/debts/debts_screen.h"
#include "app/screens/sales_history/history_date_picker.h"
#include "app/screens/sales_history/sales_history_screen.h"
#include "app/screens/shell/focus_request.h"
#include "app/theme/app_theme.h"
#include "tests/app/screens/debts/debts_test_helpers.h"
#include "tests/app/screens/sales/sales_shop_fixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>

#include <algorithm>

using namespace zelvanor;
using zelvanor::testing::PaymentDialogDriver;

namespace {

class DebtsScreenshotsTest : public zelvanor::testing::SalesShopTest
{
protected:
    // The unit price is total / qty, so each sale's line sums to its total; anything not paid
    // becomes debt.
    void sell(double total, double paid, const QString &name, const QString &phone,
              const QString &item, qint64 qty)
    {
        if (m_product.isEmpty())
            m_product = addProduct(QStringLiteral("راوتر"), 1000, 1000000);
        QCoro::waitFor(service.checkout({InvoiceItem{m_product, item, total / qty, 0, qty}}, total,
                                        paid, PaymentMethod::cash, name, phone,
                                        QStringLiteral("سارة")));
        QTest::qWait(3); // each sale at a time of its own
    }
    void shot(QWidget &widget, const QString &name)
    {
        QTest::qWait(700); // entrances and count-ups finish
        // The whole window is grabbed, not just the widget.
        ASSERT_TRUE(widget.window()->grab().save(m_dir + "/" + name + ".png"));
    }

    QString m_dir;
    QString m_product;
};

} // namespace

// Pictures of the debts screen and the sales history for a person to look at; only with
// ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST_F(DebtsScreenshotsTest, Screenshots)
{
    m_dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (m_dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    QDir().mkpath(m_dir);
    AppTheme::applyTo(*qApp, AppPalette::dark());

    FocusRequest focus;
    {
        // A store id with nothing in it gives the empty state. The scope destroys this screen
        // before any sale is made.
        DebtsScreen empty(QStringLiteral("empty-shop"), QStringLiteral("متجر النور"), &focus);
        empty.resize(1100, 700);
        empty.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return empty.state().hasData(); }, 5000));
        shot(empty, "debts_wide_empty");
        empty.resize(600, 760);
        shot(empty, "debts_compact_empty");
    }

    sell(10000, 4000, QStringLiteral("علي حسن"), QStringLiteral("0770 123 4567"),
         QStringLiteral("راوتر TP-Link"), 2);
    sell(2500, 0, QStringLiteral("علي حسن"), QStringLiteral("0770 123 4567"),
         QStringLiteral("كيبل شبكة"), 5);
    sell(1500.5, 500, QStringLiteral("زهراء كاظم"), QString(), QStringLiteral("شاحن"), 1);
    sell(75000, 25000, QStringLiteral("مكتب الرافدين للخدمات"), QStringLiteral("0780 999 0000"),
         QStringLiteral("مودم"), 3);
    // Fully paid and without a customer name, this sale adds an invoice but no debtor.
    sell(8000, 8000, QString(), QString(), QStringLiteral("سماعة"), 1);

    DebtsScreen debts(kStore, QStringLiteral("متجر النور"), &focus);
    debts.resize(1100, 700);
    debts.show();
    // Four credit sales give three debtor rows, and all five sales are invoices.
    ASSERT_TRUE(QTest::qWaitFor([&] { return debts.list()->model()->rowCount() == 3; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return debts.state().invoices().size() == 5; }, 5000));
    shot(debts, "debts_wide_debtors");
    debts.resize(600, 760);
    shot(debts, "debts_compact_debtors");
    // Set back to the wide size so the dialogs are shot on the wide layout.
    debts.resize(1100, 700);

    const Customer ali =
        *std::find_if(debts.state().debtors().begin(), debts.state().debtors().end(),
                      [](const Customer &c) { return c.name == "علي حسن"; });
    debts.openDetails(ali);
    shot(debts, "debts_details_dialog");
    closeDialog(&debts);
    QTest::qWait(300);

    debts.openPayment(ali);
    const PaymentDialogDriver pay{topDialogOf(&debts)};
    // "0" is refused, so the picture shows the field error.
    pay.type(QStringLiteral("0"));
    pay.confirm();
    shot(debts, "debts_payment_invalid");
    pay.type(QStringLiteral("3000"));
    // With its customer document deleted, the next confirm fails and the dialog shows the write
    // error.
    deleteDocument(QStringLiteral("stores/%1/customers/%2").arg(kStore, ali.id));
    pay.confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pay.error()->isVisible(); }, 5000));
    shot(debts, "debts_payment_error");
    closeDialog(&debts);

    // The history over several days, with sales, a credit sale and payments.
    const QDate today = QDate::currentDate();
    // Builds a timestamp at a quarter past the given hour, that many days before today.
    auto at = [&](int daysAgo, int hour) {
        return docdb::Timestamp::fromDateTime(QDateTime(today.addDays(-daysAgo), QTime(hour, 15)));
    };
    // Days 1 to 4 each get an invoice of 3000 times the day, unpaid on day 2 and without a
    // customer name on day 3. Each day also gets a payment of 1000 times the day at 18:15.
    for (int day = 1; day <= 4; ++day) {
        setDocument(QStringLiteral("stores/%1/invoices/old%2").arg(kStore).arg(day),
                    {{"items", docdb::Array{}},
                     {"total", 3000.0 * day},
                     {"paidAmount", day == 2 ? 0.0 : 3000.0 * day},
                     {"paymentMethod", "cash"},
                     {"customerName", day == 3 ? QString() : QStringLiteral("زبون %1").arg(day)},
                     {"createdAt", at(day, 9 + day)}});
        setDocument(QStringLiteral("stores/%1/payments/pay%2").arg(kStore).arg(day),
                    {{"customerId", "c1"},
                     {"customerName", QStringLiteral("زهراء كاظم")},
                     {"amount", 1000.0 * day},
                     {"createdAt", at(day, 18)}});
    }
    SalesHistoryScreen history(kStore);
    history.resize(1000, 700);
    history.show();
    QTest::qWait(300);
    AppDialogFrame *picker = history.pickDate(true);
    shot(history, "history_date_picker");
    // The calendar's clicked signal is emitted directly with the day five days back, as a click on
    // that day would.
    emit calendarOf(picker)->clicked(today.addDays(-5)); // five days back
    shot(history, "history_range");
    // Narrowed to 560 px wide for the narrow layout.
    history.resize(560, 760);
    shot(history, "history_narrow");
}
