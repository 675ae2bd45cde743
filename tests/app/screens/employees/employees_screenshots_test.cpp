/*
 * Produces PNG pictures of the employees screen and its add dialog in the dark palette, and does
 * so only when ZELVANOR_SHOTS_DIR names a folder. It seeds store s1 with three employees: one with
 * every field, one whose profile phone is cleared, and one with no name. It then captures the list
 * at two widths, the dialog with the messages for empty fields, and the dialog after the server
 * refuses a phone that is already taken.
 */
#include "app/screens/employees/add_employee_dialog.h"
#include "app/screens/employees/employees_screen.h"
#include "app/services/auth_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace zelvanor::testing {
namespace {

using EmployeesScreenshotsTest = ShellBackendTest;

// Pictures of the employees page and its add dialog for a person to look at; only with
// ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST_F(EmployeesScreenshotsTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    // mkpath also creates any missing parent folders.
    QDir().mkpath(dir);
    AppTheme::applyTo(*qApp, AppPalette::dark());
    setDoc("stores/s1", {{"storeName", QStringLiteral("محل النور")}});
    const AuthService auth;
    run(auth.createEmployeeAccount("s1", QStringLiteral("سارة أحمد"), "sara", "0770 555 6666",
                                   "123456"));
    // Signed in by his phone, but kept without one on his profile: the row leaves it out.
    const QString mustafa = run(auth.createEmployeeAccount("s1", QStringLiteral("مصطفى كريم"),
                                                           "mustafa.k", "07712345678", "123456"));
    // The phone is cleared on both the user document and the store's employee document, so the row
    // has no phone to show.
    for (const QString &path : {"users/" + mustafa, "stores/s1/employees/" + mustafa})
        run(db().document(path).update({{"phone", QString()}}));
    // An employee with an empty name, so the placeholder tile letter appears in a picture.
    run(auth.createEmployeeAccount("s1", QString(), "noname", "07801234567", "123456"));

    EmployeesScreen screen(QStringLiteral("s1"));
    auto shot = [&](const char *name) {
        // The 900 ms wait leaves time for the delayed row entrances, which are 400 ms at most per
        // rowDelayMs, to finish before each picture.
        QTest::qWait(900);
        ASSERT_TRUE(screen.grab().save(dir + "/" + name + ".png"));
    };
    screen.resize(1280, 800);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // All three seeded employees must be on screen before the first picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rows().size() == 3; }, 5000));
    shot("employees_1280");
    // A narrow width to capture the layout on small windows.
    screen.resize(650, 800);
    shot("employees_650");

    // The dialog is opened at the wide size again.
    screen.resize(1280, 800);
    AddEmployeeDialog *dialog = screen.openAddDialog();
    // Pressing save with nothing typed shows every field's message for the errors picture.
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    shot("employees_add_dialog_errors");
    // This phone belongs to the first seeded employee, so the save is refused and the dialog shows
    // the reason.
    const QStringList texts{QStringLiteral("زينب"), "0770 555 6666", "zainab", "zainab-1"};
    for (int i = 0; i < 4; ++i)
        dialog->field(AddEmployeeDialog::Field(i))->setText(texts[i]);
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->errorLabel()->text().isEmpty(); }, 10000));
    shot("employees_add_dialog_taken_phone");
}

} // namespace
} // namespace zelvanor::testing
