/*
 * Renders the expenses page and its dialogs to PNG files for a person to inspect, and skips itself
 * unless ZELVANOR_SHOTS_DIR names a folder. It seeds store s1 in two ways: through
 * StoreDataService, and with raw expense documents dated earlier this month. It then shows
 * ExpensesScreen at a wide and a narrow size. After that it opens the add dialog with its
 * validation errors and the delete confirmation, grabbing each state after a fixed pause.
 */
#include "app/screens/expenses/expenses_screen.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_frame.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QDir>
#include <QPushButton>

namespace zelvanor::testing {
namespace {

using ExpensesScreenshotsTest = ShellBackendTest;

// Pictures of the expenses page and its add dialog for a person to look at; only with
// ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST_F(ExpensesScreenshotsTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    // mkpath also creates any missing parent folders, and does nothing if the folder already
    // exists.
    QDir().mkpath(dir);
    AppTheme::applyTo(*qApp, AppPalette::dark());
    const StoreDataService store(QStringLiteral("s1"));
    run(store.addProduct(QStringLiteral("شاي العروسة"), QStringLiteral("other"), 3250, 2500, 40,
                         3));
    run(store.addExpense(ExpenseCategory::utilities, QStringLiteral("اشتراك المولدة"), 45000));
    const QDate today = QDate::currentDate();
    // Writes an expense document directly, bypassing the service, at 10:00 on the given day of the
    // current month. Its id is "e" plus the day, so each day holds one document, and a null note
    // leaves the field out.
    const auto earlier = [&](int day, const char *category, double amount, const char *note) {
        docdb::Map doc{{"amount", amount},
                       {"category", QString::fromLatin1(category)},
                       {"createdAt", docdb::Timestamp::fromDateTime(QDateTime(
                                         QDate(today.year(), today.month(), day), QTime(10, 0)))}};
        if (note)
            doc.insert("note", QString::fromUtf8(note));
        setDoc(QStringLiteral("stores/s1/expenses/e%1").arg(day), doc);
    };
    earlier(1, "rent", 300000, "إيجار المحل لشهر كامل مع الخدمات والحراسة والتنظيف");
    earlier(2, "salaries", 150000, nullptr);
    earlier(3, "other", 12500, "أكياس");

    ExpensesScreen screen(QStringLiteral("s1"));
    auto shot = [&](const char *name) {
        // The pause lets the screen finish settling before each grab.
        QTest::qWait(900);
        ASSERT_TRUE(screen.grab().save(dir + "/" + name + ".png"));
    };
    screen.resize(1280, 900);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // The first picture waits until the screen reports five figures, and fails after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shownFigures().count == 5; }, 5000));
    shot("expenses_1280");
    screen.resize(650, 1100);
    shot("expenses_650");

    screen.resize(1280, 900);
    AppDialogFrame *dialog = screen.openAddDialog();
    // Saving the untouched form brings up the field errors that the next picture captures.
    QTest::mouseClick(dialog->findChild<AppDialogActions *>()->primaryButton(), Qt::LeftButton);
    shot("expenses_add_dialog_errors");
    closeDialog(&screen);
    // Gives the closing dialog time to go before the delete confirmation opens for the first
    // expense of the month list.
    QTest::qWait(300);
    screen.confirmDelete(screen.shownFigures().monthList.first());
    shot("expenses_delete_dialog");
}

} // namespace
} // namespace zelvanor::testing
