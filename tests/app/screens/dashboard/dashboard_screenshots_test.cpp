/*
 * Writes PNG pictures of a dashboard with a day of trading into the folder named by
 * ZELVANOR_SHOTS_DIR, and skips without it. It applies the dark palette and right-to-left
 * direction, seeds products, four checkouts and an expense through the service, six earlier days
 * of sales and one debtor through the fixture, then records a payment once a first dashboard has
 * loaded the customers the checkouts created. Manager and employee views are grabbed at several
 * widths as a whole column, 900-px slices and an 800-px window. Last it opens every multi-item
 * sale in the feed, grabs that card, then opens a payment's dialog.
 */
#include "app/screens/dashboard/dashboard_body.h"
#include "app/screens/dashboard/todays_feed_view.h"
#include "app/screens/dashboard/todays_invoices_card.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "tests/app/screens/dashboard/dashboard_shop_fixture.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

namespace zelvanor::testing {
namespace {

using DashboardScreenshotsTest = DashboardShopTest;

// Pictures of the dashboard with a day of trading, for a person to look at; only with
// ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST_F(DashboardScreenshotsTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    QDir().mkpath(dir);
    // The look and the direction the application gives itself at start-up: painted texts follow
    // the application's direction.
    AppTheme::applyTo(*qApp, AppPalette::dark());
    qApp->setLayoutDirection(Qt::RightToLeft);

    const StoreDataService store(QStringLiteral("s1"));
    const QString p1 = run(store.addProduct(QStringLiteral("راوتر TP-Link"),
                                            QStringLiteral("راوترات"), 45000, 35000, 2, 3));
    const QString p2 = run(store.addProduct(QStringLiteral("كيبل شبكة ١٠ متر"),
                                            QStringLiteral("other"), 5000, 3000, 0, 5));
    const QString p3 = run(store.addProduct(QStringLiteral("شاحن سامسونج سريع"),
                                            QStringLiteral("other"), 15000, 10000, 40, 5));
    using Item = InvoiceItem;
    run(store.checkout({Item{p1, QStringLiteral("راوتر TP-Link"), 45000, 35000, 1},
                        Item{p2, QStringLiteral("كيبل شبكة ١٠ متر"), 5000, 3000, 2}},
                       55000, 55000, PaymentMethod::cash, {}, {}, QStringLiteral("علي")));
    // Of 30000 only 10000 is paid, leaving 20000 owed by the named customer, who pays part of it
    // below.
    run(store.checkout({Item{p3, QStringLiteral("شاحن سامسونج سريع"), 15000, 10000, 2}}, 30000,
                       10000, PaymentMethod::cash, QStringLiteral("شاكر محمود"),
                       QStringLiteral("07701234567"), QStringLiteral("علي")));
    run(store.checkout({Item{p3, QStringLiteral("شاحن سامسونج سريع"), 15000, 10000, 1}}, 15000,
                       15000, PaymentMethod::masterCard, QStringLiteral("زينب"),
                       QStringLiteral("07809876543"), QStringLiteral("علي")));
    run(store.checkout({Item{p1, QStringLiteral("راوتر TP-Link"), 45000, 35000, 1}}, 45000, 45000,
                       PaymentMethod::zainCash, {}, {}, QStringLiteral("علي")));
    run(store.addExpense(ExpenseCategory::rent, QStringLiteral("إيجار"), 20000));
    // day % 3 cycles the totals: day 1 is 47000, day 2 is 64000, day 3 is 30000, and so on.
    for (int day = 1; day <= 6; ++day)
        addSale(30000.0 + 17000 * (day % 3), now().addDays(-day));
    addCustomer(QStringLiteral("حسين علي"), QStringLiteral("0750"), 75000);

    // Opened on the real clock to read the customers list, since the customer records come from
    // the checkouts rather than from the fixture.
    auto manager = openDashboard(true, 1280, false);
    const auto customers = manager->figures()->lists().customers;
    for (const Customer &c : customers) {
        // The 5000 payment here later supplies the payment row the last picture needs.
        if (c.name == QStringLiteral("شاكر محمود"))
            run(store.recordPayment(c, 5000));
    }
    auto shoot = [&](bool isManager, int width, const QString &name) {
        auto screen = openDashboard(isManager, width, false);
        // 3400 px tall so the whole column fits in one picture.
        screen->resize(width, 3400); // the whole column in one picture
        QTest::qWait(1800);          // the entrances and counts have finished
        ASSERT_TRUE(screen->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
        // The same column in slices a person can read at full size.
        for (int top = 0, part = 1; top < screen->height(); top += 900, ++part)
            ASSERT_TRUE(
                screen->grab(QRect(0, top, width, 900))
                    .save(dir + QLatin1Char('/') + name + QStringLiteral("_part%1.png").arg(part)));
        screen->resize(width, 800);
        QTest::qWait(200);
        ASSERT_TRUE(
            screen->grab().save(dir + QLatin1Char('/') + name + QStringLiteral("_window.png")));
    };
    shoot(true, 1280, QStringLiteral("dashboard_manager_1280"));
    shoot(false, 1280, QStringLiteral("dashboard_employee_1280"));
    shoot(true, 800, QStringLiteral("dashboard_manager_800"));
    shoot(true, 650, QStringLiteral("dashboard_manager_650"));
    shoot(false, 650, QStringLiteral("dashboard_employee_650"));

    // A sale opened in the feed, and a debt payment's details over the dashboard.
    auto screen = openDashboard(true, 1280, false);
    screen->resize(1280, 3400);
    TodaysFeedView *feed = screen->body()->invoicesCard()->view();
    QTest::qWait(1800);
    int payment = -1;
    // Keeps the index of the last payment row, and clicks open each invoice row with more than one
    // item.
    for (int row = 0; row < feed->feed().rowCount(); ++row) {
        if (feed->feed().row(row).payment)
            payment = row;
        else if (feed->feed().row(row).invoice->items.size() > 1)
            QTest::mouseClick(feed->viewport(), Qt::LeftButton, {}, feed->lineRect(row).center());
    }
    QTest::qWait(400);
    // The card's geometry is in the body's coordinates, so it is shifted by the body's offset in
    // the screen before grabbing.
    const QRect card = screen->body()->invoicesCard()->geometry().translated(
        screen->body()->mapTo(screen.get(), QPoint()));
    ASSERT_TRUE(screen->grab(card).save(dir + QStringLiteral("/dashboard_feed_opened.png")));
    // The payment recorded earlier must have produced a row.
    ASSERT_GE(payment, 0);
    // Shrunk to a window height before the dialog opens over it.
    screen->resize(1280, 800);
    QTest::mouseClick(feed->viewport(), Qt::LeftButton, {}, feed->lineRect(payment).center());
    QTest::qWait(600);
    ASSERT_TRUE(screen->grab().save(dir + QStringLiteral("/dashboard_payment_dialog.png")));
}

} // namespace
} // namespace zelvanor::testing
