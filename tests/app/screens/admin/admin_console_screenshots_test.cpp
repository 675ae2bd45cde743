/*
 * Drives the administrator console through its main flows and saves a picture at each stage into
 * the directory named by ZELVANOR_SHOTS_DIR; without it the test is skipped. It seeds four shops
 * and two employees through the service, then walks the create, employees, details, edit-code and
 * delete dialogs in turn, closing each before the next opens. A zero-interval timer watches the
 * delete dialog's progress so one frame is caught while invoices are still being removed.
 */
#include "app/screens/admin/account_details_dialog.h"
#include "app/screens/admin/admin_style.h"
#include "app/screens/admin/confirm_delete_account_dialog.h"
#include "app/screens/admin/create_store_dialog.h"
#include "app/screens/admin/employees_dialog.h"
#include "app/screens/admin/store_row.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "tests/app/screens/admin/admin_console_fixture.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace zelvanor;
using namespace zelvanor::testing;

// Pictures of the console and its dialogs for a person to look at; only with
// ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST_F(AdminConsoleTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    // mkpath creates any missing parent directories and succeeds if the directory already exists.
    QDir().mkpath(dir);
    // The look the application gives itself at start-up.
    AppTheme::applyTo(*qApp, AppPalette::dark());
    // The console is rebuilt after the theme is applied, so its widgets are built under the dark
    // palette.
    openConsole();
    auto shot = [&](const char *name) {
        // Waits 700 ms for pending work and repaints before grabbing the window; a failed save
        // fails the test.
        QTest::qWait(700);
        ASSERT_TRUE(m_window->grab().save(dir + "/" + name + ".png"));
    };

    const QString noor = makeShop(QStringLiteral("محل النور للمواد الغذائية"),
                                  QStringLiteral("0770 123 4567"), "noor", "noor-code");
    makeShop(QStringLiteral("أسواق الرافدين"), QStringLiteral("+964 780 555"), "rafidain",
             "rafi-code");
    makeShop(QStringLiteral("Tech Store"), QStringLiteral("0750-111-22"), "tech", "tech-code");
    makeShop(QStringLiteral("مكتبة بغداد"), QStringLiteral("07801234567"), "books", "book-code");
    run(m_service->createEmployeeAccount(noor, QStringLiteral("سارة أحمد"), "sara", "0781 1",
                                         "sara-pass"));
    // An employee with an empty name, so the pictures include how a nameless entry is shown.
    run(m_service->createEmployeeAccount(noor, QString(), "nameless", "0781 2", "other-pass"));
    ASSERT_TRUE(waitForRow(noor));
    // The row's employee count updates on its own schedule, so the first shot waits until both
    // employees are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(noor)->employeeCount() == 2; }, 5000));
    shot("admin_console");

    QTest::mouseClick(m_screen->createButton(), Qt::LeftButton);
    auto *create = topDialog<CreateStoreDialog>();
    type(create->field(CreateStoreDialog::storeName)->lineEdit(), QStringLiteral("محل جديد"));
    type(create->field(CreateStoreDialog::ownerPhone)->lineEdit(), QStringLiteral("0770 123 4567"));
    // With only three characters in the code and several fields empty, the first press shows field
    // errors and sends nothing.
    type(create->field(CreateStoreDialog::password)->lineEdit(), QStringLiteral("abc"));
    QTest::mouseClick(create->actions()->primaryButton(), Qt::LeftButton);
    shot("admin_create_form");
    type(create->field(CreateStoreDialog::ownerName)->lineEdit(), QStringLiteral("حسن"));
    type(create->field(CreateStoreDialog::email)->lineEdit(), QStringLiteral("a@b.iq"));
    type(create->field(CreateStoreDialog::username)->lineEdit(), QStringLiteral("new"));
    // Typing appends, so the code becomes abcdef and is long enough. The phone is the same as the
    // first shop's, so this press ends in the used-phone failure.
    type(create->field(CreateStoreDialog::password)->lineEdit(), QStringLiteral("def"));
    QTest::mouseClick(create->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !create->state().isBusy(); }, 10000));
    shot("admin_create_used_phone");
    // setText replaces the phone outright, unlike type, which adds to what the edit holds.
    create->field(CreateStoreDialog::ownerPhone)->lineEdit()->setText(QStringLiteral("0790 000"));
    QTest::mouseClick(create->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return create->state().view() == CreateStoreFormState::View::success; }, 10000));
    shot("admin_create_success");
    closeDialog(create);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(m_window.get()) == nullptr; }, 3000));

    StoreRow *row = rowOf(noor);
    // A click at the centre of the row's employees cell opens the employees dialog.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->employeesCell().center());
    auto *employees = topDialog<EmployeesDialog>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return employees->state().employees().size() == 2; }, 5000));
    QTest::mouseClick(employees->addButton(), Qt::LeftButton);
    shot("admin_employees");
    closeDialog(employees);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(m_window.get()) == nullptr; }, 3000));

    auto *details = openDetails(row);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return details->codeRow().kind() != StoredCodeRowState::Kind::loading; }, 5000));
    shot("admin_details_hidden");
    QTest::mouseClick(details->revealButton(), Qt::LeftButton);
    shot("admin_details_shown");
    QTest::mouseClick(details->editButton(), Qt::LeftButton);
    shot("admin_edit_code");
    // The edit dialog is closed through its content, and the test waits until details no longer
    // reports it.
    closeDialog(details->editDialog()->child());
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->editDialog() == nullptr; }, 3000));

    {
        // Eight batches of 250 give the first shop 2000 invoices, so the invoice stage of deletion
        // lasts long enough to be sampled.
        const docdb::Database db = m_backend->db();
        for (int page = 0; page < 8; ++page) {
            docdb::WriteBatch batch = db.batch();
            for (int i = 0; i < 250; ++i)
                batch.set(db.collection("stores/" + noor + "/invoices").document(), {{"n", i}});
            run(batch.commit());
        }
    }
    QTest::mouseClick(details->deleteButton(), Qt::LeftButton);
    auto *confirm = topDialog<ConfirmDeleteAccountDialog>();
    // The shop's exact phone is what enables the delete button.
    type(confirm->confirmationEdit(), QStringLiteral("0770 123 4567"));
    shot("admin_confirm_delete");
    // The QPointer becomes null once the dialog is destroyed, which is how the end of deletion is
    // detected.
    QPointer<ConfirmDeleteAccountDialog> watched(confirm);
    bool grabbed = false;
    QTimer sampler;
    // Runs while qWaitFor spins the event loop and takes one picture, the first time the progress
    // text is in the invoice stage and its count is not zero.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!grabbed && watched &&
            watched->state().progressText().startsWith(QStringLiteral("جاري حذف الفواتير")) &&
            !watched->state().progressText().endsWith(QStringLiteral("(0)"))) {
            grabbed = true;
            m_window->grab().save(dir + "/admin_deleting.png");
        }
    });
    // A zero interval fires on each pass of the event loop, so progress changes are seen as they
    // happen.
    sampler.start(0);
    QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 30000));
    sampler.stop();
    // Fails if deletion ended without the sampler ever seeing a non-zero invoice stage.
    EXPECT_TRUE(grabbed);
    shot("admin_after_delete");
}
