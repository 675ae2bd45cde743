/*
 * Runs the admin console end to end through the real AuthGate, in a right-to-left window of its
 * own, on the fixture's embedded engines. One scenario creates a shop from the console, signs out,
 * and signs in as its manager with the code handed out. It then returns as administrator to add an
 * employee and deletes the shop by typing its phone. Finally it checks that the manager's sign-in
 * is refused both on the login page and by the service itself. Each stage waits on the gate's
 * route or on widgets appearing, because every action finishes asynchronously.
 */
#include "app/auth_gate.h"
#include "app/screens/admin/account_details_dialog.h"
#include "app/screens/admin/admin_style.h"
#include "app/screens/admin/confirm_delete_account_dialog.h"
#include "app/screens/admin/create_store_dialog.h"
#include "app/screens/admin/employees_dialog.h"
#include "app/screens/admin/store_row.h"
#include "app/screens/admin/admin_home_screen.h"
#include "app/screens/shell/app_shell.h"
#include "app/screens/login/login_screen.h"
#include "app/screens/welcome/new_account_welcome_screen.h"
#include "app/screens/shell/top_bar.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "tests/app/services/accounts_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

// The text expected both on the login form and from the service once the deleted manager tries to
// sign in again.
const QString kWrongCredentials = QStringLiteral("اليوزر أو كلمة السر غير صحيحة");

// Types the text a character at a time, Arabic included.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The value shown beside a caption, without the direction marks around values written left to
// right.
QString valueBeside(QWidget *view, const QString &caption)
{
    // Finds the label holding the caption, then returns the first other label under the same
    // parent, or an empty string if no label carries the caption.
    for (QLabel *label : view->findChildren<QLabel *>()) {
        if (label->text() != caption)
            continue;
        for (QLabel *sibling : label->parentWidget()->findChildren<QLabel *>()) {
            if (sibling != label) {
                QString text = sibling->text();
                // U+202A and U+202C are the Unicode left-to-right embedding and
                // pop-directional-formatting characters.
                text.remove(QChar(0x202A));
                text.remove(QChar(0x202C));
                return text;
            }
        }
    }
    return {};
}

// The real gate in a window of its own, on the embedded engines, driven as its users drive it.
class ConsoleRoundTest : public AccountsTest
{
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        m_window = std::make_unique<QWidget>();
        m_window->setLayoutDirection(Qt::RightToLeft);
        m_window->resize(1100, 760);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout takes the gate as a child of m_window, so resetting the window in TearDown
        // destroys the gate too.
        m_gate = new AuthGate;
        layout->addWidget(m_gate);
    }

    // The screens and their live lists go before the engines they listen to.
    void TearDown() override
    {
        m_window.reset();
        // Objects queued with deleteLater are destroyed now rather than on some later event-loop
        // pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AccountsTest::TearDown();
    }

    bool reaches(SessionRoute route)
    {
        // Polls the gate's route for up to 15 s and returns false if that route never comes.
        return QTest::qWaitFor([&] { return m_gate->route() == route; }, 15000);
    }

    void signInThroughThePage(const QString &user, const QString &password)
    {
        auto *page = m_gate->findChild<LoginScreen *>();
        ASSERT_NE(page, nullptr);
        // The fields and button are found by object name, so renaming those objects breaks this
        // helper.
        page->findChild<QLineEdit *>("usernameField")->setText(user);
        page->findChild<QLineEdit *>("passwordField")->setText(password);
        QTest::mouseClick(page->findChild<QPushButton *>("signInButton"), Qt::LeftButton);
    }

    AdminHomeScreen *loadedConsole()
    {
        auto *console = m_gate->findChild<AdminHomeScreen *>();
        // Returns null both when there is no console and when it is still loading after 15 s.
        if (console && QTest::qWaitFor([&] { return !console->isLoading(); }, 15000))
            return console;
        return nullptr;
    }

    template<typename Content>
    Content *topDialog()
    {
        AppDialogFrame *frame = topDialogOf(m_window.get());
        // The frame's child is the dialog's content, and qobject_cast gives null when the top
        // dialog holds a different type.
        return frame ? qobject_cast<Content *>(frame->child()) : nullptr;
    }

    static StoreRow *rowNamed(AdminHomeScreen *console, const QString &storeName)
    {
        // Matches by shop name, and the first row with that name wins.
        for (StoreRow *row : console->rows()) {
            if (row->store().storeName == storeName)
                return row;
        }
        return nullptr;
    }

    bool dialogsClosed()
    {
        return QTest::qWaitFor([&] { return topDialogOf(m_window.get()) == nullptr; }, 10000);
    }

    std::unique_ptr<QWidget> m_window;
    AuthGate *m_gate = nullptr;
};

TEST_F(ConsoleRoundTest, FromANewShopToItsDeletionThroughTheGate)
{
    const QString shopName = QStringLiteral("محل الجولة");
    // The phone has a space and a dash, and the delete confirmation later needs it typed exactly.
    const QString phone = QStringLiteral("0790 555-12");
    const QString username = QStringLiteral("Jawla");
    const QString code = secret(QStringLiteral("jawla-code1"));

    signInAdmin();
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    ASSERT_TRUE(reaches(SessionRoute::adminHome));
    AdminHomeScreen *console = loadedConsole();
    ASSERT_NE(console, nullptr);
    // No row may carry this name yet, so the later name lookups can find only the shop created
    // here.
    EXPECT_EQ(rowNamed(console, shopName), nullptr);

    // The console's create dialog makes the account and hands out its sign-in.
    QTest::mouseClick(console->createButton(), Qt::LeftButton);
    auto *create = topDialog<CreateStoreDialog>();
    ASSERT_NE(create, nullptr);
    type(create->field(CreateStoreDialog::storeName)->lineEdit(), shopName);
    type(create->field(CreateStoreDialog::ownerName)->lineEdit(), QStringLiteral("حسن علي"));
    type(create->field(CreateStoreDialog::email)->lineEdit(), QStringLiteral("jawla@mail.iq"));
    type(create->field(CreateStoreDialog::ownerPhone)->lineEdit(), phone);
    type(create->field(CreateStoreDialog::username)->lineEdit(), username);
    type(create->field(CreateStoreDialog::password)->lineEdit(), code);
    QTest::mouseClick(create->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return create->state().view() == CreateStoreFormState::View::success; }, 20000))
        << create->state().errorText().toStdString();
    // The success view lists the phone as the sign-in number and repeats the chosen code, which
    // the manager later signs in with.
    EXPECT_EQ(valueBeside(create->successView(), QStringLiteral("رقم الدخول")), phone);
    const QString handedCode = valueBeside(create->successView(), QStringLiteral("الرمز"));
    EXPECT_EQ(handedCode, code);
    QPushButton *done = nullptr;
    // The button is found by its caption, and the last match is kept.
    for (QPushButton *button : create->successView()->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("تم"))
            done = button;
    }
    ASSERT_NE(done, nullptr);
    QTest::mouseClick(done, Qt::LeftButton);
    ASSERT_TRUE(dialogsClosed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNamed(console, shopName) != nullptr; }, 15000));
    const Store shop = rowNamed(console, shopName)->store();
    EXPECT_EQ(shop.ownerPhone, phone);
    EXPECT_EQ(shop.managerUsername, username);

    // The administrator leaves; the manager comes in with what he was given.
    QTest::mouseClick(console->signOutButton(), Qt::LeftButton);
    ASSERT_TRUE(reaches(SessionRoute::login));
    // The lower-cased user name still reaches the welcome page, so sign-in must not depend on the
    // letter case of the stored "Jawla".
    signInThroughThePage(username.toLower(), handedCode);
    ASSERT_TRUE(reaches(SessionRoute::welcome));
    // The new account's uid is the shop's id.
    EXPECT_EQ(signedInUid(), shop.id);
    auto *welcome = m_gate->findChild<NewAccountWelcomeScreen *>();
    ASSERT_NE(welcome, nullptr);
    auto *start = welcome->findChild<QAbstractButton *>("startButton");
    ASSERT_NE(start, nullptr);
    // A new account lands on the welcome screen first, and its start button leads into the shell.
    start->click();
    ASSERT_TRUE(reaches(SessionRoute::shell));
    QPointer<AppShell> shell = m_gate->findChild<AppShell *>();
    ASSERT_FALSE(shell.isNull());
    auto *shellSignOut = shell->topBar()->findChild<QAbstractButton *>("signOutButton");
    ASSERT_NE(shellSignOut, nullptr);
    shellSignOut->click();
    ASSERT_TRUE(reaches(SessionRoute::login));
    // The QPointer turns null once the gate destroys the manager's shell after sign-out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.isNull(); }, 10000));

    // Back to the console: the shop is still listed, and gets an employee.
    signInThroughThePage(QStringLiteral("admin"), QStringLiteral("admin-pass-1"));
    ASSERT_TRUE(reaches(SessionRoute::adminHome));
    console = loadedConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNamed(console, shopName) != nullptr; }, 15000));
    StoreRow *row = rowNamed(console, shopName);
    EXPECT_EQ(row->employeeCount(), 0);
    // Clicks the centre of the row's employees cell, which opens the employees dialog.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->employeesCell().center());
    auto *employees = topDialog<EmployeesDialog>();
    ASSERT_NE(employees, nullptr);
    QTest::mouseClick(employees->addButton(), Qt::LeftButton);
    // The add button must reveal the form panel inside the dialog before the fields are typed
    // into.
    ASSERT_TRUE(employees->formPanel()->isVisibleTo(employees));
    type(employees->field(EmployeesDialog::fullName)->lineEdit(), QStringLiteral("سارة"));
    type(employees->field(EmployeesDialog::phone)->lineEdit(), QStringLiteral("0781 444"));
    type(employees->field(EmployeesDialog::username)->lineEdit(), QStringLiteral("sara"));
    type(employees->field(EmployeesDialog::password)->lineEdit(), secret("sara-pass"));
    QTest::mouseClick(employees->saveButton(), Qt::LeftButton);
    // Waits until saving has finished and the dialog's list holds one employee, and prints the
    // error if it never does.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !employees->state().isBusy() && employees->state().employees().size() == 1;
        },
        20000))
        << employees->state().errorText().toStdString();
    EXPECT_TRUE(employees->state().errorText().isEmpty());
    EXPECT_EQ(employees->state().employees().first().fullName, QStringLiteral("سارة"));
    // The console row's count catches up through its own live list, apart from the dialog's state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->employeeCount() == 1; }, 15000));
    // Counts the documents straight in the shop's employees subcollection.
    EXPECT_EQ(countOf("stores/" + shop.id + "/employees"), 1);
    // The dialog frame's close icon, found by its object name.
    auto *close = topDialogOf(m_window.get())->findChild<QToolButton *>(QStringLiteral("closeIcon"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(dialogsClosed());

    // The shop is deleted through its confirmation, the exact phone typed.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 30, row->height() / 2));
    auto *details = topDialog<AccountDetailsDialog>();
    ASSERT_NE(details, nullptr);
    QTest::mouseClick(details->deleteButton(), Qt::LeftButton);
    QPointer<ConfirmDeleteAccountDialog> confirm = topDialog<ConfirmDeleteAccountDialog>();
    ASSERT_FALSE(confirm.isNull());
    // Delete stays disabled until the typed text matches the shop's phone exactly.
    EXPECT_FALSE(confirm->deleteButton()->isEnabled());
    type(confirm->confirmationEdit(), phone);
    ASSERT_TRUE(confirm->deleteButton()->isEnabled());
    QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
    // The confirmation closes itself once the deletion is done, which nulls the QPointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm.isNull(); }, 20000));
    ASSERT_TRUE(dialogsClosed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNamed(console, shopName) == nullptr; }, 15000));
    // Deleting the shop removes both its document and its employees.
    EXPECT_FALSE(getDoc("stores/" + shop.id).exists);
    EXPECT_EQ(countOf("stores/" + shop.id + "/employees"), 0);

    // The manager's sign-in is refused on the page, and by the service.
    QTest::mouseClick(console->signOutButton(), Qt::LeftButton);
    ASSERT_TRUE(reaches(SessionRoute::login));
    auto *page = m_gate->findChild<LoginScreen *>();
    ASSERT_NE(page, nullptr);
    bool settled = false;
    // attemptFinished marks the end of the attempt whatever its outcome, so the checks below wait
    // for it rather than racing the request.
    QObject::connect(page, &LoginScreen::attemptFinished, page, [&] { settled = true; });
    signInThroughThePage(username.toLower(), handedCode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled; }, 20000));
    EXPECT_EQ(page->state().formError().value_or(QString()), kWrongCredentials);
    auto *formError = page->findChild<QLabel *>("formError");
    ASSERT_NE(formError, nullptr);
    EXPECT_TRUE(formError->isVisibleTo(page));
    EXPECT_EQ(formError->text(), kWrongCredentials);
    EXPECT_EQ(m_gate->route(), SessionRoute::login);
    EXPECT_FALSE(signedInUid());
    // The same credentials, in their original case and sent straight to the service, fail with the
    // same message and leave no one signed in.
    EXPECT_EQ(failureOf(m_service->loginWithUsername(username, handedCode)),
              kWrongCredentials.toStdString());
    EXPECT_FALSE(signedInUid());
}

} // namespace
