/*
 * Saves PNG pictures of the shell and of the two pages shown before it, in a dark theme and
 * right-to-left layout, at several widths, into the folder named by ZELVANOR_SHOTS_DIR; without
 * that variable both tests skip. The fixture seeds shop s1 with products, a backup, a debtor, an
 * employee and chat messages, so the badges, search results and panels have something to show.
 * Before each grab, the test waits for the relevant count or popup. Nothing is compared against
 * stored images, so a test fails only when a wait times out or a file cannot be saved.
 */
#include "app/screens/shell/app_shell.h"
#include "app/screens/login/login_screen.h"
#include "app/screens/welcome/new_account_welcome_screen.h"
#include "app/screens/shell/global_search.h"
#include "app/screens/shell/icon_button.h"
#include "app/screens/shell/notifications_panel.h"
#include "app/screens/shell/shell_drawer.h"
#include "app/screens/shell/sidebar.h"
#include "app/screens/shell/top_bar.h"
#include "app/services/chat_service.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QDir>

namespace zelvanor::testing {
namespace {

class ShellScreenshotsTest : public ShellBackendTest
{
protected:
    // Quantity comes before reorder level in addProduct. The first two products are at or below
    // their level (2 ≤ 5, 0 ≤ 3) and the third is not (40 > 5).
    void seedShop()
    {
        const StoreDataService store(QStringLiteral("s1"));
        run(store.addProduct(QStringLiteral("سكر أبيض ١ كغم"), QStringLiteral("other"), 1500, 1000,
                             2, 5));
        run(store.addProduct(QStringLiteral("شاي العروسة"), QStringLiteral("other"), 3250, 2500, 0,
                             3));
        run(store.addProduct(QStringLiteral("شامبو"), QStringLiteral("other"), 4000, 3000, 40, 5));
        run(store.runBackup());
        setDoc("stores/s1/customers/c1", {{"name", QStringLiteral("شاكر محمود")},
                                          {"phone", "07701234567"},
                                          {"debt", 25000.0},
                                          {"ordersCount", 3}});
        setDoc("stores/s1/employees/e1",
               {{"username", "shahad"},
                {"role", "employee"},
                {"fullName", QStringLiteral("شهد علي")},
                {"createdAt", docdb::Timestamp::fromDateTime(QDateTime::currentDateTime())}});
        // Twelve messages make the sidebar's unread count two digits.
        const ChatService chat(QStringLiteral("s1"));
        for (int i = 0; i < 12; ++i)
            run(chat.sendMessage(true, QStringLiteral("الإدارة"), QStringLiteral("هلا")));
    }

    // Sends one key event per character, as a person typing would, rather than setting the text in
    // one step.
    static void type(QWidget *field, const QString &text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

// Pictures of the shell's top bar, panel, search and badges for a person to look at; only
// with ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST_F(ShellScreenshotsTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    QDir().mkpath(dir);
    // Applied before any shell widget is built, so every picture uses the dark palette.
    AppTheme::applyTo(*qApp, AppPalette::dark());
    seedShop();

    AppShell shell(shopUser(AppRole::manager), shop());
    shell.setLayoutDirection(Qt::RightToLeft); // as the application's window gives it
    // Each picture first waits 500 ms so queued updates and animations settle. A failed save marks
    // the test failed.
    auto shot = [&](const char *name) {
        QTest::qWait(500);
        ASSERT_TRUE(shell.grab().save(dir + "/" + name + ".png"));
    };
    shell.resize(1200, 760);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    TopBar *bar = shell.topBar();
    // A count of three is the two low products plus the latest backup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->bell()->badgeCount() == 3; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.sidebar()->unreadCount() == 12; }, 5000));
    shot("shell_wide_badges");

    bar->bell()->click();
    shot("shell_wide_notifications");
    bar->bell()->click();

    QTest::mouseClick(bar->search(), Qt::LeftButton);
    type(bar->search(), QStringLiteral("شا"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->search()->popup() != nullptr; }, 2000));
    shot("shell_wide_search");
    // Clearing the text and the focus keeps the search popup out of the following pictures.
    bar->search()->clear();
    bar->search()->clearFocus();
    auto *menu = shell.findChild<QWidget *>(QStringLiteral("menuButton"));
    QTest::mouseClick(menu, Qt::LeftButton); // the wide layout collapses the sidebar
    shot("shell_wide_collapsed");
    QTest::mouseClick(menu, Qt::LeftButton);

    // A product low since the panel was last opened raises the badge again.
    run(StoreDataService(QStringLiteral("s1"))
            .addProduct(QStringLiteral("زيت"), QStringLiteral("other"), 5000, 4000, 1, 1));
    // The count is 1, not 4, because opening and closing the panel above marked the earlier three
    // as seen. Only the new low product counts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->bell()->badgeCount() == 1; }, 5000));
    // At 660 px the menu button is expected to open a drawer instead of collapsing the sidebar,
    // which is why the drawer is closed below.
    shell.resize(660, 760);
    QTest::qWait(300);
    shot("shell_compact");
    QTest::mouseClick(menu, Qt::LeftButton);
    shot("shell_compact_drawer");
    // The drawer is closed through the shell, and the short wait lets the close finish before the
    // bell is clicked.
    shell.drawer()->close();
    QTest::qWait(300);
    bar->bell()->click();
    shot("shell_compact_notifications");
    bar->bell()->click();
    QTest::mouseClick(bar->search(), Qt::LeftButton);
    type(bar->search(), QStringLiteral("ش"));
    shot("shell_compact_search");
    bar->search()->clear();
    bar->search()->clearFocus();
    shell.resize(420, 760);
    shot("shell_narrow");
    // Shrinks the shell to the width it reports as its own minimum size hint.
    shell.resize(shell.minimumSizeHint().width(), 760);
    shot("shell_narrowest");
}

// The two pages before the shell, at a wide and a narrow width.
TEST_F(ShellScreenshotsTest, SessionPagesScreenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    QDir().mkpath(dir);
    AppTheme::applyTo(*qApp, AppPalette::dark());
    LoginScreen login;
    // The empty third argument is the start callback; nothing is clicked in this test.
    NewAccountWelcomeScreen welcome(QStringLiteral("علي حسن"), QStringLiteral("محل النور"), {});
    // Both pages share one loop. Each is shown at 1100 and at 420 px and saved as
    // objectName_width.png; for example, a page named X at 420 px gives X_420.png.
    for (QWidget *page : {static_cast<QWidget *>(&login), static_cast<QWidget *>(&welcome)}) {
        page->setLayoutDirection(Qt::RightToLeft);
        for (const QSize size : {QSize(1100, 760), QSize(420, 760)}) {
            page->resize(size);
            page->show();
            QTest::qWait(700); // past the entrance animations
            ASSERT_TRUE(page->grab().save(
                QStringLiteral("%1/%2_%3.png").arg(dir, page->objectName()).arg(size.width())));
        }
        // Hidden before the next page so only one top-level page is on screen at a time.
        page->hide();
    }
}

} // namespace
} // namespace zelvanor::testing
