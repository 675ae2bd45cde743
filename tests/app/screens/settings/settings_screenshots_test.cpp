/*
 * Saves pictures of the settings and backup screens in the dark palette, as PNG files in the
 * folder named by ZELVANOR_SHOTS_DIR. Each test is skipped when that variable is empty. The
 * settings test shoots the manager view, the WhatsApp dialog, the new-version dialog and a narrow
 * employee view with a busy button. The backup test shoots an empty shop, then a shop with twelve
 * backups, once busy and once narrow. Nothing is checked beyond each picture being saved.
 */
#include "app/screens/backup/backup_screen.h"
#include "app/screens/settings/settings_screen.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/progress_button.h"
#include "tests/app/screens/settings/refusing_shop_test.h"

#include <QDir>
#include <QToolButton>

namespace zelvanor::testing {
namespace {

// Pictures of the settings and backup screens for a person to look at; only with
// ZELVANOR_SHOTS_DIR set (never inside the repository).
class SettingsScreenshotsTest : public RefusingShopTest
{
protected:
    void SetUp() override
    {
        m_dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
        // The skip comes before the base SetUp, so the base TearDown takes its early return for a
        // fixture that never started.
        if (m_dir.isEmpty())
            GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
        RefusingShopTest::SetUp();
        // mkpath also creates any missing parent folders.
        QDir().mkpath(m_dir);
        AppTheme::applyTo(*qApp, AppPalette::dark());
    }
    void shot(QWidget &page, const QString &name)
    {
        QTest::qWait(600); // past the entrances
        // grab renders the page as it stands, dialogs drawn over it included.
        ASSERT_TRUE(page.grab().save(m_dir + "/" + name + ".png"));
    }
    static Store fullShop()
    {
        Store store = shop();
        store.ownerName = QStringLiteral("حسن كريم");
        store.ownerPhone = QStringLiteral("0770 111 2222");
        store.email = QStringLiteral("noor@example.com");
        return store;
    }

    QString m_dir;
};

TEST_F(SettingsScreenshotsTest, Settings)
{
    setDoc(QStringLiteral("stores/s1"), fullShop().toDoc("admin"));
    AppUser manager = shopUser(AppRole::manager);
    SettingsScreen screen(manager, fullShop());
    screen.resize(1000, 820);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    shot(screen, "settings_manager");

    screen.editWhatsappButton()->click();
    shot(screen, "settings_whatsapp_dialog");
    // Each dialog is closed before the next step, so the next picture does not show it.
    closeDialog(&screen);

    publishVersion({{"latestVersion", "1.0.4"}, {"downloadUrl", "https://example.com/z.zip"}});
    screen.updateButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(&screen) != nullptr; }, 5000));
    shot(screen, "settings_new_version_dialog");
    closeDialog(&screen);
    // The short wait lets the closing dialog finish before the next screen opens.
    QTest::qWait(200);

    AppUser employee = shopUser(AppRole::employee, QStringLiteral("شهد علي"));
    employee.phone = QStringLiteral("07809998877");
    SettingsScreen forEmployee(employee, fullShop());
    forEmployee.resize(480, 820);
    forEmployee.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&forEmployee));
    // Setting busy by hand shows the checking look without starting a check.
    forEmployee.updateButton()->setBusy(true);
    shot(forEmployee, "settings_employee_narrow_busy");
}

TEST_F(SettingsScreenshotsTest, Backup)
{
    // Shop "s2" has no backups, so the screen shows its empty state.
    BackupScreen empty(QStringLiteral("s2"));
    empty.resize(1000, 700);
    empty.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
    shot(empty, "backup_empty");
    empty.hide();

    // Day d gives 1500 + d products and 12000 + 7·d invoices, created on 2026-08-d at d:05; day 3
    // gives 1503 products and 12021 invoices.
    for (int day = 1; day <= 12; ++day) {
        setDoc(QStringLiteral("stores/s1/backups/b%1").arg(day),
               {{"productsCount", 1500 + day},
                {"customersCount", 40},
                {"invoicesCount", 12000 + 7 * day},
                {"createdAt",
                 docdb::Timestamp::fromDateTime(QDateTime(QDate(2026, 8, day), QTime(day, 5)))}});
    }
    BackupScreen screen(QStringLiteral("s1"));
    screen.resize(1000, 760);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // Busy is forced only for this picture and cleared before the narrow one.
    screen.runButton()->setBusy(true);
    shot(screen, "backup_history_running");
    screen.runButton()->setBusy(false);
    screen.resize(520, 760);
    shot(screen, "backup_narrow");
}

} // namespace
} // namespace zelvanor::testing
