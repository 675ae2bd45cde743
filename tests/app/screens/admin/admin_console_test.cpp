/*
 * Tests the administrator console end to end on the real engines through the AdminConsoleTest
 * fixture. It covers creating shops with field checks, search, managing employees, showing and
 * replacing a shop's stored code, and deleting a shop with its confirmation and progress. Widgets
 * are driven with QTest clicks and typed text, and results that arrive later are awaited with
 * qWaitFor against each dialog's state. Helpers collect visible label texts, record toasts as they
 * appear and strip direction marks, so the checks see what a user sees. Further tests cover the
 * gate's routing, the reset hint's text direction and a one-pixel panel.
 */
#include "app/auth_gate.h"
#include "app/screens/admin/account_details_dialog.h"
#include "app/screens/admin/admin_style.h"
#include "app/screens/admin/confirm_delete_account_dialog.h"
#include "app/screens/admin/create_store_dialog.h"
#include "app/screens/admin/employees_dialog.h"
#include "app/screens/admin/password_reset_help.h"
#include "app/screens/admin/store_row.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_toast.h"
#include "tests/app/screens/admin/admin_console_fixture.h"
#include "tests/support/visual_order.h"

#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

// The failure text expected whenever a phone's digits already belong to an account.
const QString kUsedPhone = QStringLiteral("هذا الرقم مستخدم من قبل بحساب ثاني");

// Collects the texts of labels that would be visible if root were shown, so labels in hidden views
// are left out.
QStringList labelTexts(QWidget *root)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root))
            texts.append(label->text());
    }
    return texts;
}

// Every toast shown over the window, whatever its lifetime.
struct ToastRecorder : QObject
{
    explicit ToastRecorder(QWidget *window) { window->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // ChildPolished comes when a new child widget is polished, so a toast is recorded even if
        // it has gone again before the test checks.
        if (event->type() == QEvent::ChildPolished) {
            if (auto *toast = qobject_cast<AppToast *>(static_cast<QChildEvent *>(event)->child()))
                messages.append(toast->message());
        }
        // Returning false lets the event carry on to the window as usual.
        return false;
    }
    QStringList messages;
};

QString visibleText(QLabel *label)
{
    // Values written left to right carry the direction marks around them.
    QString text = label->text();
    // Removes the left-to-right embedding mark and the pop-directional mark, so the text compares
    // equal to what was typed.
    text.remove(QChar(0x202A));
    text.remove(QChar(0x202C));
    return text;
}

} // namespace

TEST_F(AdminConsoleTest, CreatesAShopThatItsManagerSignsInto)
{
    secret(QStringLiteral("noor12"));
    EXPECT_EQ(m_screen->rows().size(), 0);
    // With no shops yet the empty line shows; the shop made next supplies the phone that collides
    // later.
    EXPECT_TRUE(m_screen->emptyLine()->isVisibleTo(m_screen));
    makeShop(QStringLiteral("محل قديم"), QStringLiteral("0770 999"), QStringLiteral("old"),
             QStringLiteral("old-pass"));

    QTest::mouseClick(m_screen->createButton(), Qt::LeftButton);
    auto *dialog = topDialog<CreateStoreDialog>();
    ASSERT_NE(dialog, nullptr);

    // Every field empty: five "مطلوب" and the code's own message, nothing sent.
    const qsizetype storesBefore = countOf("stores");
    // Stores are counted before the press so later checks can prove a refused form wrote nothing.
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    // The first five fields show the required message; the password field is checked on its own,
    // with its length message instead.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->field(i)->errorText(), QStringLiteral("مطلوب")) << i;
    EXPECT_EQ(dialog->field(CreateStoreDialog::password)->errorText(),
              QStringLiteral("6 أحرف على الأقل"));

    type(dialog->field(CreateStoreDialog::storeName)->lineEdit(), QStringLiteral("محل النور"));
    type(dialog->field(CreateStoreDialog::ownerName)->lineEdit(), QStringLiteral("علي حسن"));
    type(dialog->field(CreateStoreDialog::email)->lineEdit(), QStringLiteral("noor@mail.iq"));
    // These are the same digits as the earlier shop's 0770 999, so the dash alone does not make
    // the phone new.
    type(dialog->field(CreateStoreDialog::ownerPhone)->lineEdit(), QStringLiteral("0770-999"));
    type(dialog->field(CreateStoreDialog::username)->lineEdit(), QStringLiteral("Noor"));
    // Five characters are one too few.
    type(dialog->field(CreateStoreDialog::password)->lineEdit(), QStringLiteral("noor1"));
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->field(CreateStoreDialog::password)->errorText(),
              QStringLiteral("6 أحرف على الأقل"));
    // The five-character code is refused inside the form, so the store count is unchanged.
    EXPECT_EQ(countOf("stores"), storesBefore);
    // The user name beside the code that shows its message stays in line with it.
    QApplication::processEvents();
    // Compares the top of each field's edit in dialog coordinates; equal tops show the message
    // under the password did not push the username field out of line.
    const auto topOf = [&](int i) {
        return dialog->field(i)->lineEdit()->mapTo(dialog, QPoint(0, 0)).y();
    };
    EXPECT_TRUE(dialog->field(CreateStoreDialog::username)->errorText().isEmpty());
    EXPECT_EQ(topOf(CreateStoreDialog::username), topOf(CreateStoreDialog::password));

    // The phone's digits already have an account: the failure shows and the form keeps its texts.
    type(dialog->field(CreateStoreDialog::password)->lineEdit(), QStringLiteral("2"));
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    // The busy state shows as soon as the button is pressed, before the service answers.
    EXPECT_TRUE(dialog->actions()->isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->state().isBusy(); }, 10000));
    EXPECT_EQ(dialog->state().errorText(), kUsedPhone);
    // The error is checked in the state and among the visible labels, so it must actually be on
    // screen.
    EXPECT_TRUE(labelTexts(dialog).contains(kUsedPhone));
    EXPECT_EQ(dialog->field(CreateStoreDialog::storeName)->text(), QStringLiteral("محل النور"));
    EXPECT_FALSE(dialog->actions()->isBusy());

    // Typed with spaces and dashes: shown as typed, signed in by its digits.
    dialog->field(CreateStoreDialog::ownerPhone)->lineEdit()->clear();
    // Digits no account has yet, typed with a space and a dash that must survive in the stored
    // phone.
    const QString phone = QStringLiteral("0771 234-56");
    type(dialog->field(CreateStoreDialog::ownerPhone)->lineEdit(), phone);
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog->state().view() == CreateStoreFormState::View::success; }, 10000));
    EXPECT_TRUE(dialog->state().errorText().isEmpty());
    ASSERT_TRUE(dialog->successView()->isVisibleTo(dialog));
    const QStringList shown = labelTexts(dialog->successView());
    EXPECT_TRUE(shown.contains(QStringLiteral("تم إنشاء الحساب")));
    QStringList plain;
    // Direction marks are stripped from every label so the phone and code compare with the plain
    // texts.
    for (QLabel *label : dialog->successView()->findChildren<QLabel *>())
        plain.append(visibleText(label));
    EXPECT_TRUE(plain.contains(phone));
    // The success view shows the code that was set, noor12.
    EXPECT_TRUE(plain.contains(QStringLiteral("noor12")));

    // "تم" closes the dialog; the shop is in the table, newest first.
    QPushButton *done = nullptr;
    for (QPushButton *button : dialog->successView()->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("تم"))
            done = button;
    }
    ASSERT_NE(done, nullptr);
    QTest::mouseClick(done, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(m_window.get()) == nullptr; }, 3000));
    // Two rows are expected: the earlier shop and the new one, which comes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_screen->rows().size() == 2; }, 5000));
    const Store created = m_screen->rows().first()->store();
    EXPECT_EQ(created.storeName, QStringLiteral("محل النور"));
    EXPECT_EQ(created.ownerPhone, phone);
    EXPECT_EQ(created.managerUsername, QStringLiteral("Noor"));
    // The stored document records the signed-in administrator as its creator.
    EXPECT_EQ(getDoc("stores/" + created.id).data.value("createdBy").stringValue(), m_adminId);
    EXPECT_EQ(m_screen->state().totalAccounts(), 2);

    // Signing out leaves the administrator's session; the manager signs in with what he got.
    QTest::mouseClick(m_screen->signOutButton(), Qt::LeftButton);
    // Signing out completes later, so the test waits until nobody is signed in before signing in
    // as the manager.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !signedInUid(); }, 5000));
    // The login uses noor although the username was entered as Noor, and it still succeeds.
    EXPECT_EQ(
        failureOf(m_service->loginWithUsername(QStringLiteral("noor"), QStringLiteral("noor12"))),
        "no failure");
    // The signed-in uid equals the store id, so the manager's account and its store share one id.
    EXPECT_EQ(signedInUid(), created.id);
}

TEST_F(AdminConsoleTest, SearchFiltersTheRowsAndTheFigureCountsThemAll)
{
    const QString a = makeShop(QStringLiteral("محل النور"), "0770 1", "noor", "pass-a1");
    const QString b = makeShop(QStringLiteral("Market"), "0780 2", "market", "pass-b2");
    ASSERT_TRUE(waitForRow(a) && waitForRow(b));
    // The rows filter as each character is typed, while the total still counts both shops.
    type(m_screen->searchField(), QStringLiteral("النور"));
    ASSERT_EQ(m_screen->rows().size(), 1);
    EXPECT_EQ(m_screen->rows().first()->store().id, a);
    EXPECT_EQ(m_screen->state().totalAccounts(), 2);
    // setText filters too; a text matching nothing leaves no rows and brings back the empty line.
    m_screen->searchField()->setText(QStringLiteral("nothing like it"));
    EXPECT_TRUE(m_screen->rows().isEmpty());
    EXPECT_TRUE(m_screen->emptyLine()->isVisibleTo(m_screen));
    // Clearing the search restores both rows and hides the empty line again.
    m_screen->searchField()->clear();
    EXPECT_EQ(m_screen->rows().size(), 2);
    EXPECT_FALSE(m_screen->emptyLine()->isVisibleTo(m_screen));
}

TEST_F(AdminConsoleTest, EmployeesDialogAddsAndRemovesAndTheRowCountsThem)
{
    const QString shop = makeShop(QStringLiteral("محل"), "0770 5", "shop", "shop-pass");
    ASSERT_TRUE(waitForRow(shop));
    StoreRow *row = rowOf(shop);
    EXPECT_EQ(row->employeeCount(), 0);
    // A click at the centre of the employees cell opens the employees dialog rather than the
    // details.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->employeesCell().center());
    auto *dialog = topDialog<EmployeesDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->state().hasEmployees(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return labelTexts(dialog).contains(QStringLiteral("لا يوجد عمال مضافين بعد")); },
        3000));
    EXPECT_TRUE(dialog->addButton()->isVisibleTo(dialog));
    // The form panel stays hidden until the add button is pressed.
    EXPECT_FALSE(dialog->formPanel()->isVisibleTo(dialog));

    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->formPanel()->isVisibleTo(dialog));
    type(dialog->field(EmployeesDialog::fullName)->lineEdit(), QStringLiteral("سارة"));
    // Saving with only a name shows the phone's required message and sends nothing.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->field(EmployeesDialog::phone)->errorText(),
              QStringLiteral("مطلوب — يستخدمه العامل للدخول"));
    // Cancel hides the form and keeps what was typed.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->formPanel()->isVisibleTo(dialog));
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    // Reopening the form shows the name typed before cancelling.
    EXPECT_EQ(dialog->field(EmployeesDialog::fullName)->text(), QStringLiteral("سارة"));

    // The manager's phone is taken: the failure shows in the form.
    type(dialog->field(EmployeesDialog::phone)->lineEdit(), QStringLiteral("0770 5"));
    type(dialog->field(EmployeesDialog::username)->lineEdit(), QStringLiteral("sara"));
    type(dialog->field(EmployeesDialog::password)->lineEdit(), secret(QStringLiteral("sara-pass")));
    // The phone 0770 5 belongs to the shop's manager, so saving fails with the used-phone message
    // and the form stays open.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->state().isBusy(); }, 10000));
    EXPECT_EQ(dialog->state().errorText(), kUsedPhone);
    EXPECT_TRUE(dialog->formPanel()->isVisibleTo(dialog));

    // The phone is cleared first because type adds to what the edit already holds.
    dialog->field(EmployeesDialog::phone)->lineEdit()->clear();
    type(dialog->field(EmployeesDialog::phone)->lineEdit(), QStringLiteral("0780 6"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The live list may bring him before the creation has finished its last step.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !dialog->state().isBusy() && dialog->state().employees().size() == 1; },
        10000));
    EXPECT_FALSE(dialog->formPanel()->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->state().errorText().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return labelTexts(dialog->listArea()).contains(QStringLiteral("سارة")); }, 3000));
    // The row's count is updated separately from the dialog's list, so it gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->employeeCount() == 1; }, 5000));
    // The form opens empty after a save.
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    // Fields 0 to 3 are the form's four fields, and all come back empty.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(dialog->field(i)->text().isEmpty()) << i;

    // Creating accounts never switches the administrator's session.
    EXPECT_EQ(signedInUid(), m_adminId);

    // The delete icon removes him at once.
    QToolButton *remove = nullptr;
    // The last tool button found in the list area is the one clicked.
    for (QToolButton *button : dialog->listArea()->findChildren<QToolButton *>())
        remove = button;
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->state().employees().isEmpty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->employeeCount() == 0; }, 5000));
    // The employee documents under the shop are gone, not only the rows on screen.
    EXPECT_EQ(countOf("stores/" + shop + "/employees"), 0);
}

TEST_F(AdminConsoleTest, StoredCodeIsShownCopiedAndReplacedOnlyOnSave)
{
    const QString shop = makeShop(QStringLiteral("محل"), "0770 5", "shop", "code1234");
    ASSERT_TRUE(waitForRow(shop));
    StoreRow *row = rowOf(shop);
    auto *details = openDetails(row);
    ASSERT_NE(details, nullptr);
    // Loading first: "..." and no icon. The embedded engine may answer before the dialog
    // shows, so this is looked at only while it still loads.
    if (details->codeRow().kind() == StoredCodeRowState::Kind::loading) {
        EXPECT_EQ(details->codeValueLabel()->text(), QStringLiteral("..."));
        EXPECT_FALSE(details->editButton()->isVisibleTo(details));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return details->codeRow().kind() != StoredCodeRowState::Kind::loading; }, 5000));
    // Masked, the label shows one bullet (U+2022) per character of the code: eight for code1234.
    EXPECT_EQ(details->codeValueLabel()->text(), QString(8, QChar(0x2022)));
    for (QToolButton *b : {details->revealButton(), details->copyButton(), details->editButton()})
        EXPECT_TRUE(b->isVisibleTo(details));
    QTest::mouseClick(details->revealButton(), Qt::LeftButton);
    EXPECT_EQ(details->codeValueLabel()->text(), QStringLiteral("code1234"));
    // A second click on reveal masks the code again.
    QTest::mouseClick(details->revealButton(), Qt::LeftButton);
    EXPECT_EQ(details->codeValueLabel()->text(), QString(8, QChar(0x2022)));

    QTest::mouseClick(details->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("code1234"));
    // The address button copies the sign-in address that phoneToEmail builds from the manager's
    // phone.
    QTest::mouseClick(details->copyAddressButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), phoneToEmail(QStringLiteral("0770 5")));

    // Cancel leaves the row as it was, and nothing is written.
    QTest::mouseClick(details->editButton(), Qt::LeftButton);
    AppDialogFrame *edit = details->editDialog();
    ASSERT_NE(edit, nullptr);
    auto *field = edit->child()->findChild<AppDialogField *>();
    auto *actions = edit->child()->findChild<AppDialogActions *>();
    type(field->lineEdit(), QStringLiteral("never-saved"));
    QTest::mouseClick(actions->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->editDialog() == nullptr; }, 3000));
    EXPECT_EQ(details->codeValueLabel()->text(), QString(8, QChar(0x2022)));
    // The code is read straight from the service to prove that cancelling wrote nothing.
    EXPECT_EQ(run(m_service->getStoredPassword(shop)), QStringLiteral("code1234"));

    // Too short: the field's message, nothing written; six characters are saved and shown.
    QTest::mouseClick(details->editButton(), Qt::LeftButton);
    edit = details->editDialog();
    ASSERT_NE(edit, nullptr);
    field = edit->child()->findChild<AppDialogField *>();
    actions = edit->child()->findChild<AppDialogActions *>();
    type(field->lineEdit(), QStringLiteral("abc"));
    // abc has three characters, below the six required, so the field shows its message and the
    // dialog stays.
    QTest::mouseClick(actions->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(field->errorText(), QStringLiteral("6 أحرف على الأقل"));
    // Typing appends, so the field holds abcdef; the save goes through and closes the edit dialog.
    type(field->lineEdit(), QStringLiteral("def"));
    QTest::mouseClick(actions->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->editDialog() == nullptr; }, 5000));
    // The mask now has six bullets, one per character of abcdef.
    EXPECT_EQ(details->codeValueLabel()->text(), QString(6, QChar(0x2022)));
    QTest::mouseClick(details->revealButton(), Qt::LeftButton);
    EXPECT_EQ(details->codeValueLabel()->text(), QStringLiteral("abcdef"));
    EXPECT_EQ(run(m_service->getStoredPassword(shop)), QStringLiteral("abcdef"));
}

TEST_F(AdminConsoleTest, AShopWithoutAStoredCodeOffersOnlyEdit)
{
    const QString shop = makeShop(QStringLiteral("محل"), "0770 5", "shop", "code1234");
    // Removing the shop's document under adminSecrets leaves it with no stored code, which gives
    // the absent case.
    waitForTask(m_backend->db().document("adminSecrets/" + shop).remove());
    ASSERT_TRUE(waitForRow(shop));
    // Opened directly through open rather than by clicking the row.
    auto *details = AccountDetailsDialog::open(m_screen, rowOf(shop)->store(), *m_service);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return details->codeRow().kind() == StoredCodeRowState::Kind::absent; }, 5000));
    EXPECT_EQ(details->codeValueLabel()->text(), QStringLiteral("-"));
    EXPECT_TRUE(details->editButton()->isVisibleTo(details));
    EXPECT_FALSE(details->revealButton()->isVisibleTo(details));
    EXPECT_FALSE(details->copyButton()->isVisibleTo(details));
    // An empty WhatsApp number shows "-" in its row.
    int dashes = 0;
    // Counts labels named value whose visible text is a dash; the shop was made without a WhatsApp
    // number, so at least one must be.
    for (QLabel *label : details->findChildren<QLabel *>(QStringLiteral("value")))
        dashes += visibleText(label) == QStringLiteral("-");
    EXPECT_GE(dashes, 1);
}

TEST_F(AdminConsoleTest, DeletionNeedsTheExactPhoneShowsItsProgressAndEndsTheManagersSignIn)
{
    const QString shop = makeShop(QStringLiteral("محل النور"), "0770 123", "noor", "noor-code");
    const QString other = makeShop(QStringLiteral("محل ثاني"), "0780 1", "other", "other-code");
    {
        const docdb::Database db = m_backend->db();
        docdb::WriteBatch batch = db.batch();
        // 450 invoices in one batch give the invoice stage enough work to show up in the sampled
        // progress.
        for (int i = 0; i < 450; ++i)
            batch.set(db.collection("stores/" + shop + "/invoices").document(), {{"n", i}});
        run(batch.commit());
    }
    ASSERT_TRUE(waitForRow(shop) && waitForRow(other));
    auto *details = AccountDetailsDialog::open(m_screen, rowOf(shop)->store(), *m_service);
    QTest::mouseClick(details->deleteButton(), Qt::LeftButton);
    auto *confirm = topDialog<ConfirmDeleteAccountDialog>();
    ASSERT_NE(confirm, nullptr);
    // The delete button starts disabled and is enabled only by the phone as it is stored.
    EXPECT_FALSE(confirm->deleteButton()->isEnabled());
    type(confirm->confirmationEdit(), QStringLiteral("0770123"));
    EXPECT_FALSE(confirm->deleteButton()->isEnabled()) << "the inner space counts";
    confirm->confirmationEdit()->clear();
    // Spaces around the phone are accepted while the inner space must match, so only the ends are
    // ignored.
    type(confirm->confirmationEdit(), QStringLiteral(" 0770 123 "));
    ASSERT_TRUE(confirm->deleteButton()->isEnabled());

    QStringList progress;
    QTimer sampler;
    // Records each distinct progress text once, in the order it was seen.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (confirm && !progress.contains(confirm->state().progressText()))
            progress.append(confirm->state().progressText());
    });
    QPointer<ConfirmDeleteAccountDialog> watched(confirm);
    // The recorder is installed before the press so the success toast is caught however briefly it
    // shows.
    ToastRecorder toasts(m_window.get());
    sampler.start(0);
    QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
    // Busy and a disabled cancel button both show as soon as delete is pressed.
    EXPECT_TRUE(confirm->state().isBusy());
    EXPECT_FALSE(confirm->cancelButton()->isEnabled());
    // The confirmation dialog is destroyed once deletion ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 20000));
    sampler.stop();
    // Both dialogs close, the toast tells, the row leaves the table.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(m_window.get()) == nullptr; }, 3000));
    EXPECT_TRUE(toasts.messages.contains(QStringLiteral("تم حذف الحساب نهائياً")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(shop) == nullptr; }, 5000));
    EXPECT_NE(rowOf(other), nullptr);
    // All 450 invoices are removed along with the shop.
    EXPECT_EQ(countOf("stores/" + shop + "/invoices"), 0);
    // At least one sampled text must belong to the invoice stage.
    bool sawInvoices = false;
    for (const QString &text : progress)
        sawInvoices = sawInvoices || text.startsWith(QStringLiteral("جاري حذف الفواتير"));
    EXPECT_TRUE(sawInvoices) << progress.join(" | ").toStdString();

    QTest::mouseClick(m_screen->signOutButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !signedInUid(); }, 5000));
    // The manager's sign-in is gone as well: his old code gets the wrong-credentials message and
    // nobody is signed in.
    EXPECT_EQ(failureOf(m_service->loginWithUsername(QStringLiteral("noor"),
                                                     QStringLiteral("noor-code"))),
              "اليوزر أو كلمة السر غير صحيحة");
    EXPECT_FALSE(signedInUid());
}

TEST_F(AdminConsoleTest, ADeletionThatCannotReachTheServiceShowsTheErrorAndKeepsTheShop)
{
    const QString shop = makeShop(QStringLiteral("محل النور"), "0770 123", "noor", "noor-code");
    ASSERT_TRUE(waitForRow(shop));
    // Makes everything under this shop's path unreachable, so the deletion cannot complete.
    m_backend->database().unreachableUnder = "stores/" + shop;
    auto *details = AccountDetailsDialog::open(m_screen, rowOf(shop)->store(), *m_service);
    QTest::mouseClick(details->deleteButton(), Qt::LeftButton);
    auto *confirm = topDialog<ConfirmDeleteAccountDialog>();
    ASSERT_NE(confirm, nullptr);
    type(confirm->confirmationEdit(), QStringLiteral("0770 123"));
    ToastRecorder toasts(m_window.get());
    QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
    // Waits for busy to end rather than for the dialog to close, because on failure the dialog
    // stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !confirm->state().isBusy(); }, 20000));
    // The dialog stays with the error under it, ready to try again; nothing says it is done.
    EXPECT_EQ(topDialog<ConfirmDeleteAccountDialog>(), confirm);
    EXPECT_TRUE(confirm->errorLabel()->isVisibleTo(confirm));
    // The shown message starts with the fixed error prefix.
    EXPECT_TRUE(confirm->errorLabel()->text().startsWith(QStringLiteral("صار خطأ: ")))
        << confirm->errorLabel()->text().toStdString();
    EXPECT_TRUE(confirm->deleteButton()->isEnabled());
    EXPECT_FALSE(toasts.messages.contains(QStringLiteral("تم حذف الحساب نهائياً")));
    EXPECT_NE(rowOf(shop), nullptr);
    // Saves a picture of the failure only when a shots directory is set.
    if (const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR"); !dir.isEmpty())
        m_window->grab().save(dir + "/admin_delete_failed.png");

    // With the path reachable again, the same dialog retries and this time closes with the success
    // toast.
    m_backend->database().unreachableUnder.clear();
    QPointer<ConfirmDeleteAccountDialog> watched(confirm);
    QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 20000));
    EXPECT_TRUE(toasts.messages.contains(QStringLiteral("تم حذف الحساب نهائياً")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(shop) == nullptr; }, 5000));
}

// Uses the plain accounts fixture, because here the gate builds the console itself once the
// administrator signs in.
TEST_F(AccountsTest, TheGateShowsTheConsoleToTheAdministratorAndItsSignOutLeavesIt)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *gate = new AuthGate;
    layout->addWidget(gate);
    window.resize(1000, 700);
    window.show();
    signInAdmin();
    // The route follows the sign-in later on, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->route() == SessionRoute::adminHome; }, 10000));
    auto *console = gate->findChild<AdminHomeScreen *>();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !console->isLoading(); }, 5000));
    QTest::mouseClick(console->signOutButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->route() == SessionRoute::login; }, 10000));
    EXPECT_FALSE(signedInUid());
    // The console may be removed after the route has changed, so this also waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gate->findChild<AdminHomeScreen *>(); }, 3000));
}

TEST_F(AdminConsoleTest, EmployeesAndDetailsCloseFromTheIconInTheirTitleRow)
{
    const QString shop = makeShop(QStringLiteral("محل"), "0770 5", "shop", "code1234");
    ASSERT_TRUE(waitForRow(shop));
    StoreRow *row = rowOf(shop);
    // The two click points open the employees dialog and the details dialog from the same row.
    const struct
    {
        const char *dialog;
        QPoint at;
    } cases[] = {
        {"employees", row->employeesCell().center()},
        {"details", QPoint(row->width() - 30, row->height() / 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        QTest::mouseClick(row, Qt::LeftButton, {}, c.at);
        AppDialogFrame *frame = topDialogOf(m_window.get());
        ASSERT_NE(frame, nullptr);
        // The close icon is found by its object name.
        auto *close = frame->findChild<QToolButton *>(QStringLiteral("closeIcon"));
        ASSERT_NE(close, nullptr);
        QLabel *title = nullptr;
        // The title label is the one whose text equals the frame's title.
        for (QLabel *label : frame->findChildren<QLabel *>()) {
            if (label->text() == frame->title())
                title = label;
        }
        ASSERT_NE(title, nullptr);
        // The icon belongs to the frame, outside the dialog's content.
        EXPECT_FALSE(frame->child()->isAncestorOf(close));
        const int closeY = close->mapTo(frame, close->rect().center()).y();
        const int titleY = title->mapTo(frame, title->rect().center()).y();
        // Centres within 12 pixels count as the same row.
        EXPECT_LE(std::abs(closeY - titleY), 12) << closeY << " " << titleY;
        // The title's start is on the right, the icon at the row's other end.
        EXPECT_LT(close->mapTo(frame, QPoint()).x(), title->mapTo(frame, QPoint()).x());
        QTest::mouseClick(close, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(m_window.get()) == nullptr; }, 3000));
    }
}

// The hint names what the running backend offers: here the embedded one and its console tool.
TEST_F(AdminConsoleTest, TheResetHintNamesTheRunningBackendsWay)
{
    const QString shop = makeShop(QStringLiteral("محل"), "0770 5", "shop", "code1234");
    ASSERT_TRUE(waitForRow(shop));
    auto *details = openDetails(rowOf(shop));
    ASSERT_NE(details, nullptr);
    auto *hint = details->findChild<QLabel *>(QStringLiteral("resetHint"));
    ASSERT_NE(hint, nullptr);
    // The hint is the admin-tool form of the reset steps for this phone.
    EXPECT_EQ(hint->text(), passwordResetSteps(PasswordResetRoute::adminTool, "0770 5"));
    EXPECT_TRUE(
        hint->text().contains(QStringLiteral("zelvanor-admin reset-password --phone \"0770 5\"")));
    // The embedded backend's hint never names the hosted service.
    EXPECT_FALSE(hint->text().contains(QStringLiteral("Firebase")));
    // The command stays whole and left to right inside the Arabic sentence.
    EXPECT_TRUE(zelvanor::testing::drawnLeftToRight(
        hint->text(), QStringLiteral("zelvanor-admin reset-password --phone \"0770 5\""),
        hint->font()));
    // The edit note's command also stays left to right, and for the hosted route the note names
    // the hosted console instead.
    EXPECT_TRUE(
        zelvanor::testing::drawnLeftToRight(storedCodeEditNote(PasswordResetRoute::adminTool),
                                            QStringLiteral("zelvanor-admin reset-password")));
    EXPECT_FALSE(storedCodeEditNote(PasswordResetRoute::adminTool).contains("Firebase"));
    EXPECT_TRUE(storedCodeEditNote(PasswordResetRoute::hostedConsole).contains("Firebase Console"));
}

// The hosted steps name Latin screens; they must still read from right to left.
TEST(PasswordResetHelp, TheHostedStepsReadFromRightToLeft)
{
    const QString text = passwordResetSteps(PasswordResetRoute::hostedConsole, "0770");
    // The right-to-left marks (U+200F) are removed before comparing, so the check is of the words
    // alone.
    EXPECT_EQ(QString(text).remove(QChar(0x200F)),
              QStringLiteral("روح لـ Firebase Console ← Authentication ← دور بهذا البريد "
                             "بالضبط ← Reset password، وحط رمز جديد وعطيه للزبون."));

    QTextLayout layout(text, QFont());
    QTextOption option;
    // The paragraph is laid out right to left, as the Arabic interface shows it.
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A very wide line keeps the whole text on one line, so all x positions can be compared with
    // each other.
    line.setLineWidth(100000);
    layout.endLayout();
    // Where a word lies: a cursor after its first letter (its very start is ambiguous, the
    // edge of the run before it).
    auto placeOf = [&](const char *word) {
        return line.cursorToX(text.indexOf(QString::fromUtf8(word)) + 1);
    };
    // In right-to-left order an earlier step lies further right: Firebase is right of
    // Authentication, which is right of the Arabic word after it, and the word before Reset is
    // right of Reset.
    EXPECT_GT(placeOf("Firebase"), placeOf("Authentication"));
    EXPECT_GT(placeOf("Authentication"), placeOf("دور"));
    EXPECT_GT(placeOf("بالضبط"), placeOf("Reset"));
}

// The thin line between two employees is a one-pixel panel without a border.
TEST(AdminStyle, AOnePixelPanelWithoutBorderIsPainted)
{
    // A panel one pixel high in a single colour, as used for the thin line between employees.
    PanelFrame rule(QColor(40, 200, 90), Qt::transparent, 0);
    rule.resize(20, 1);
    const QImage image = rule.grab().toImage();
    // The middle pixel of the single row must carry the fill colour, so the one-pixel height is
    // not lost to a border or margin.
    EXPECT_EQ(image.pixelColor(10, 0), QColor(40, 200, 90));
}
