/*
 * End-to-end tests that drive the real AuthGate over the embedded backend from ShellBackendTest.
 * SetUp makes an admin and a manager with a store and then signs out, so each test starts with
 * nobody signed in. The helpers sign in through the login form, pass the one-time welcome page,
 * open the employees section, fill the add dialog, read toasts, and check the current auth user
 * and the store's employee documents. One test adds an employee through the dialog and then signs
 * in as that employee. The other removes an employee and checks that the removed account can no
 * longer resolve a session.
 */
#include "app/auth_gate.h"
#include "app/screens/employees/add_employee_dialog.h"
#include "app/screens/employees/employees_screen.h"
#include "app/screens/login/login_screen.h"
#include "app/screens/shell/app_shell.h"
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/sidebar.h"
#include "app/screens/shell/top_bar.h"
#include "app/screens/welcome/new_account_welcome_screen.h"
#include "app/services/auth_service.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace zelvanor::testing {
namespace {

// A manager's shop on the embedded engines, signed in through the real gate.
class EmployeesScreenTest : public ShellBackendTest
{
protected:
    void SetUp() override
    {
        ShellBackendTest::SetUp();
        identity::Auth &auth = m_backend->defaultApp().auth();
        // Converting a dummy phone and keeping the text after '@' gives the domain that
        // phoneToEmail uses, so the admin's address is in the same domain as the accounts the app
        // creates.
        const QString domain = phoneToEmail(QStringLiteral("1")).section('@', 1);
        const QString admin =
            run(auth.createUserWithEmailAndPassword("boss@" + domain, "admin-pass-1")).uid;
        // The admin's user document is written under its uid before that uid is passed to
        // createManagerAccount.
        setDoc("users/" + admin, {{"username", "boss"}, {"role", "admin"}, {"active", true}});
        m_storeId = run(AuthService().createManagerAccount(admin, "محل النور", "علي", "ali",
                                                           "0770 222 3333", "", "manager-pass"));
        // Signing out here leaves no session, so the gate opened later starts on the login route.
        run(auth.signOut());
    }

    bool reaches(SessionRoute route)
    {
        // Polls the gate's route for up to 15 s; false means the route was never reached.
        return QTest::qWaitFor([&] { return m_gate->route() == route; }, 15000);
    }

    // Signs in through the page and goes past the one-time welcome into the shell.
    AppShell *signIn(const QString &user, const QString &password)
    {
        auto *page = m_gate->findChild<LoginScreen *>();
        // Returning nullptr lets the caller's ASSERT_NE report the failure instead of
        // dereferencing a missing page.
        if (!page)
            return nullptr;
        page->findChild<QLineEdit *>("usernameField")->setText(user);
        page->findChild<QLineEdit *>("passwordField")->setText(password);
        QTest::mouseClick(page->findChild<QPushButton *>("signInButton"), Qt::LeftButton);
        // Both welcome and shell count as past the login, because only the first sign-in of a new
        // account shows the welcome page.
        const bool past = QTest::qWaitFor(
            [&] {
                return m_gate->route() == SessionRoute::welcome ||
                       m_gate->route() == SessionRoute::shell;
            },
            15000);
        if (!past)
            return nullptr;
        // The welcome page is left through its start button; after that, the route still has to
        // reach shell.
        if (m_gate->route() == SessionRoute::welcome)
            m_gate->findChild<NewAccountWelcomeScreen *>()
                ->findChild<QAbstractButton *>("startButton")
                ->click();
        return reaches(SessionRoute::shell) ? m_gate->findChild<AppShell *>() : nullptr;
    }

    void signOut(AppShell *shell)
    {
        shell->topBar()->findChild<QAbstractButton *>("signOutButton")->click();
        // This ASSERT only returns from the helper, so the calling test goes on even if the login
        // route was not reached.
        ASSERT_TRUE(reaches(SessionRoute::login));
    }

    static EmployeesScreen *employeesOf(AppShell *shell)
    {
        // Navigates first and then casts; qobject_cast gives nullptr if the section's widget is
        // not an EmployeesScreen.
        shell->navigateTo(SectionKey::employees);
        return qobject_cast<EmployeesScreen *>(shell->screenFor(SectionKey::employees));
    }

    static void fill(AddEmployeeDialog *dialog, const QStringList &texts)
    {
        // Text i goes to Field(i), so the lists follow the field order used in the tests: name,
        // phone, username, password. A shorter list leaves the later fields as they were.
        for (int i = 0; i < texts.size(); ++i)
            dialog->field(AddEmployeeDialog::Field(i))->setText(texts[i]);
    }

    static QStringList toasts(QWidget *context)
    {
        QStringList texts;
        for (auto *toast : context->window()->findChildren<AppToast *>())
            texts.append(toast->message());
        return texts;
    }

    std::optional<QString> signedInUser() const
    {
        const auto user = m_backend->defaultApp().auth().currentUser();
        // Gives the uid of whoever the default app's auth thinks is signed in, so a test can check
        // that creating an employee did not switch the manager's session.
        return user ? std::optional<QString>(user->uid) : std::nullopt;
    }

    qsizetype employeeDocuments()
    {
        // Counts the documents in the store's employees collection, straight from the database and
        // not from the screen.
        return run(db().collection("stores/" + m_storeId + "/employees").get()).documents.size();
    }

    void openGate()
    {
        // The gate is created per test rather than in SetUp, so a test can first create accounts
        // through AuthService before anything is on screen.
        m_gate = std::make_unique<AuthGate>();
        m_gate->resize(1100, 720);
        m_gate->show();
        ASSERT_TRUE(reaches(SessionRoute::login));
    }
    void TearDown() override
    {
        // The gate and its screens are destroyed before the backend they use is torn down.
        m_gate.reset();
        ShellBackendTest::TearDown();
    }

    // Store id returned by createManagerAccount; it is used to build the employees collection
    // path.
    QString m_storeId;
    std::unique_ptr<AuthGate> m_gate;
};

TEST_F(EmployeesScreenTest, AManagerAddsAnEmployeeWhoSignsInToAnEmployeesShell)
{
    openGate();
    AppShell *shell = signIn("ali", "manager-pass");
    ASSERT_NE(shell, nullptr);
    EmployeesScreen *screen = employeesOf(shell);
    ASSERT_NE(screen, nullptr);
    // Waits for the first list to arrive; the new store has no employees yet, so the status should
    // become empty.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen->state().status() == EmployeesScreenState::Status::empty; }, 5000));
    EXPECT_EQ(screen->currentListArea(), screen->emptyLine());

    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    AppDialogFrame *frame = topDialogOf(screen);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "إضافة عامل جديد");
    auto *dialog = frame->findChild<AddEmployeeDialog *>();
    // The password field masks its text.
    EXPECT_EQ(dialog->field(AddEmployeeDialog::password)->lineEdit()->echoMode(),
              QLineEdit::Password);

    // Nothing typed: every message, nothing sent.
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    // All four messages appear together on one press, including the length message for an empty
    // password.
    EXPECT_EQ(dialog->field(AddEmployeeDialog::fullName)->errorText(), "مطلوب");
    EXPECT_EQ(dialog->field(AddEmployeeDialog::phone)->errorText(),
              "مطلوب — يستخدمه العامل للدخول");
    EXPECT_EQ(dialog->field(AddEmployeeDialog::username)->errorText(), "مطلوب");
    EXPECT_EQ(dialog->field(AddEmployeeDialog::password)->errorText(), "6 أحرف على الأقل");
    // Every field is now filled except that the password has five characters, so only the password
    // rule fails.
    fill(dialog, {"سارة أحمد", "0770 555 6666", "sara", "12345"});
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->actions()->isBusy()); // a 5-character code is refused before any call
    EXPECT_EQ(employeeDocuments(), 0);

    // The manager's uid is recorded before a real add, so it can be compared after the employee
    // account is created.
    const std::optional<QString> manager = signedInUser();
    fill(dialog, {"سارة أحمد", "0770 555 6666", "sara", "123456"});
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    // A successful save closes the dialog, shows the success toast and streams the new employee
    // into the list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen) == nullptr; }, 10000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return toasts(screen).contains("تمت إضافة العامل بنجاح"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->state().employees().size() == 1; }, 5000));
    EXPECT_EQ(screen->state().employees()[0].fullName, "سارة أحمد");
    EXPECT_EQ(screen->rows().size(), 1);
    EXPECT_EQ(signedInUser(), manager); // the manager was never switched

    // The same phone again: the reason in the dialog, which stays open with what was typed.
    dialog = screen->openAddDialog();
    // The phone is the same as Sara's, so the server refuses it even though every field passes
    // validation.
    fill(dialog, {"زينب", "0770 555 6666", "zainab", "zainab-1"});
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->errorLabel()->text().isEmpty(); }, 10000));
    // The AuthFailure text is shown without the "not added" prefix, as in the state test.
    EXPECT_EQ(dialog->errorLabel()->text(), "هذا الرقم مستخدم من قبل بحساب ثاني");
    EXPECT_TRUE(dialog->errorLabel()->isVisible());
    EXPECT_FALSE(dialog->actions()->isBusy());
    EXPECT_TRUE(dialog->actions()->primaryButton()->isEnabled());
    // What was typed stays in the fields, and the same dialog is still the top one.
    EXPECT_EQ(dialog->field(AddEmployeeDialog::username)->text(), "zainab");
    EXPECT_EQ(topDialogOf(screen)->child(), dialog);
    // No second employee document was written.
    EXPECT_EQ(employeeDocuments(), 1);
    EXPECT_EQ(signedInUser(), manager);

    // A phone without digits makes no sign-in address: said plainly, the dialog still usable.
    dialog->field(AddEmployeeDialog::phone)->setText("بدون رقم");
    QTest::mouseClick(dialog->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->errorLabel()->text().contains("أرقام"); }, 10000));
    // This is the InvalidEmail text with its prefix, because a phone without digits cannot be
    // turned into a sign-in address.
    EXPECT_EQ(dialog->errorLabel()->text(), "ما انضاف العامل: رقم الهاتف لازم يكون بيه أرقام");
    EXPECT_FALSE(dialog->actions()->isBusy());
    EXPECT_EQ(employeeDocuments(), 1);
    closeDialog(screen);

    signOut(shell);
    // The username was saved as "sara"; signing in here uses "Sara".
    shell = signIn("Sara", "123456");
    ASSERT_NE(shell, nullptr);
    QStringList keys;
    // Only entry rows are collected; the employee's sidebar holds exactly the dashboard, sales,
    // inventory and debts entries, in that order.
    for (const SidebarRow &row : shell->sidebar()->rows())
        if (row.isEntry())
            keys.append(row.item.key);
    EXPECT_EQ(keys, QStringList({SectionKey::dashboard, SectionKey::sales, SectionKey::inventory,
                                 SectionKey::debts}));
}

TEST_F(EmployeesScreenTest, ARemovedEmployeeCanNoLongerResolveASession)
{
    // The employee is created directly through AuthService before the gate opens, so the list
    // already holds one row.
    const QString id = run(
        AuthService().createEmployeeAccount(m_storeId, "سارة", "sara", "0770 555 6666", "123456"));
    openGate();
    AppShell *shell = signIn("ali", "manager-pass");
    ASSERT_NE(shell, nullptr);
    EmployeesScreen *screen = employeesOf(shell);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rows().size() == 1; }, 5000));

    // At the first press, with no question.
    QTest::mouseClick(screen->rows()[0]->findChild<QToolButton *>("removeEmployee"),
                      Qt::LeftButton);
    // One press with no confirmation empties the list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen->state().status() == EmployeesScreenState::Status::empty; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts(screen).contains("تم حذف العامل"); }, 5000));
    // Both the user document and the store's employee document are gone.
    EXPECT_FALSE(run(db().document("users/" + id).get()).exists);
    EXPECT_EQ(employeeDocuments(), 0);

    signOut(shell);
    // His identity still signs in, but no session resolves from it.
    try {
        // The login call is expected to throw an AuthFailure. If it returns, the test is marked
        // failed.
        run(AuthService().loginWithUsername("sara", "123456"));
        ADD_FAILURE() << "a removed employee signed in";
    } catch (const AuthFailure &failure) {
        EXPECT_EQ(failure.message(), "هذا الحساب غير مسجل بالنظام");
    }
    // After the refused resolve, nobody is left signed in.
    EXPECT_FALSE(signedInUser());
}

} // namespace
} // namespace zelvanor::testing
