/*
 * Runs a real TopBar against the embedded backend for shop s1 and checks the bell. Its badge
 * counts low products and the latest backup, and opening the panel zeroes it. Rows added while the
 * panel is open appear in it without raising the badge until it closes, and an empty panel shows a
 * placeholder row. A last test checks the title setter and that the avatar's accessible name is
 * the first letter of the user's full name.
 */
#include "app/screens/shell/icon_button.h"
#include "app/screens/shell/notifications_panel.h"
#include "app/screens/shell/top_bar.h"
#include "app/services/chat_service.h"
#include "app/services/store_data_service.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QAbstractButton>

namespace zelvanor::testing {
namespace {

class TopBarTest : public ShellBackendTest
{
protected:
    // Only quantity and reorder level vary; the other product fields are fixed.
    QString addProduct(const QString &name, qint64 quantity, qint64 reorderLevel)
    {
        return run(StoreDataService(QStringLiteral("s1"))
                       .addProduct(name, QStringLiteral("other"), 1000, 0, quantity, reorderLevel));
    }
};

TEST_F(TopBarTest, BellCountsLowStockAndClearsWhenOpened)
{
    addProduct(QStringLiteral("سكر"), 3, 3); // at the level: low
    addProduct(QStringLiteral("رز"), 4, 3);  // one above: not low
    QWidget window;
    // The bar is parented to the window, which deletes it when the test ends.
    auto *bar = new TopBar(shopUser(AppRole::manager), QStringLiteral("s1"), {}, {}, &window);
    window.resize(1100, 600);
    bar->resize(1100, 68);
    window.show();
    // Only the first product is low, so the badge settles at 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->bell()->badgeCount() == 1; }, 5000));

    bar->bell()->click();
    ASSERT_NE(bar->panel(), nullptr);
    EXPECT_TRUE(bar->panel()->isVisible());
    EXPECT_EQ(bar->bell()->badgeCount(), 0);
    EXPECT_TRUE(bar->panel()->rowTexts().contains(QStringLiteral("سكر — باقي 3 بس")));

    // A product that becomes low while the panel is open shows in it at once; the badge
    // rises only once the panel is closed.
    addProduct(QStringLiteral("شاي"), 0, 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bar->panel()->rowTexts().contains(QStringLiteral("شاي — باقي 0 بس")); }, 5000));
    EXPECT_EQ(bar->bell()->badgeCount(), 0);
    bar->bell()->click();
    // A second click closes the panel, and the bar no longer holds it, so panel() returns null.
    EXPECT_EQ(bar->panel(), nullptr);
    EXPECT_EQ(bar->bell()->badgeCount(), 1);
}

TEST_F(TopBarTest, LatestBackupIsANotificationAndTheEmptyPanelSaysSo)
{
    QWidget window;
    auto *bar = new TopBar(shopUser(AppRole::employee), QStringLiteral("s1"), {}, {}, &window);
    window.resize(1100, 600);
    window.show();
    // A short pause before the panel is opened, with the shop still holding no products or
    // backups.
    QTest::qWait(50);
    bar->bell()->click();
    ASSERT_NE(bar->panel(), nullptr);
    EXPECT_TRUE(bar->panel()->rowTexts().contains(QStringLiteral("ما أكو إشعارات حالياً")));
    bar->bell()->click();

    // A backup on its own is one notification, so the badge rises to 1.
    run(StoreDataService(QStringLiteral("s1")).runBackup());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->bell()->badgeCount() == 1; }, 5000));
    bar->bell()->click();
    const QStringList rows = bar->panel()->rowTexts();
    EXPECT_TRUE(rows.contains(QStringLiteral("نسخة احتياطية")));
    EXPECT_TRUE(rows.contains(QStringLiteral("تم الحفظ بنجاح")));
    // The panel stays inside the window even though the bell sits near its left edge.
    EXPECT_GE(bar->panel()->x(), 0);
    EXPECT_LE(bar->panel()->geometry().right(), window.width());
}

TEST_F(TopBarTest, TitleAndInitial)
{
    TopBar bar(shopUser(AppRole::manager, QStringLiteral("زينب")), QStringLiteral("s1"), {}, {});
    bar.setTitle(QStringLiteral("نقطة البيع"));
    EXPECT_EQ(bar.title(), QStringLiteral("نقطة البيع"));
    auto *initial = bar.findChild<QWidget *>(QStringLiteral("userInitial"));
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->accessibleName(), QStringLiteral("ز"));
}

} // namespace
} // namespace zelvanor::testing
