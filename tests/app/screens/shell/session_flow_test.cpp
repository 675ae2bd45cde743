#include "app/auth_gate.h"
#include "app/screens/shell/app_shell.h"
#include "app/screens/login/login_screen.h"
#include "app/screens/welcome/new_account_welcome_screen.h"
#include "app/screens/shell/top_bar.h"
#include "app/services/auth_service.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zelvanor::testing {
namespace {

// From the program's start to a shop user's working screen and back, on the embedded engines.
class SessionFlowTest : public ShellBackendTest
{
protected:
    void SetUp() override
    {
        ShellBackendTest::SetUp();
        // The administrator, as the console tool makes him: an identity and a profile.
        identity::Auth &auth = m_backend->defaultApp().auth();
        const QString domain = phoneToEmail(QStringLiteral("1")).section('@', 1);
        const QString admin =
            run(auth.createUserWithEmailAndPassword("boss@" + domain, "admin-pass-1")).uid;
        setDoc("users/" + admin, {{"username", "boss"}, {"role", "admin"}, {"active", true},
                                  {"fullName", "Admin"}});
        // A shop account, created by him through the account service.
        run(AuthService().createManagerAccount(admin, QStringLiteral("محل النور"), QStringLiteral("علي"),
                                               "ali", "0770 222 3333", "", "manager-pass"));
        run(auth.signOut());
    }

    bool reaches(AuthGate &gate, SessionRoute route)
    {
        return QTest::qWaitFor([&] { return gate.route() == route; }, 15000);
    }

    void signInThroughThePage(AuthGate &gate, const QString &user, const QString &password)
    {
        auto *page = gate.findChild<LoginScreen *>();
        ASSERT_NE(page, nullptr);
        page->findChild<QLineEdit *>("usernameField")->setText(user);
        page->findChild<QLineEdit *>("passwordField")->setText(password);
        QTest::mouseClick(page->findChild<QPushButton *>("signInButton"), Qt::LeftButton);
    }
};

TEST_F(SessionFlowTest, ManagerIsWelcomedOnceWorksSignsOutAndTheAdministratorSignsIn)
{
    AuthGate gate;
    gate.resize(1100, 720);
    gate.show();
    ASSERT_TRUE(reaches(gate, SessionRoute::login));

    signInThroughThePage(gate, "Ali", "manager-pass");
    ASSERT_TRUE(reaches(gate, SessionRoute::welcome));
    auto *welcome = gate.findChild<NewAccountWelcomeScreen *>();
    ASSERT_NE(welcome, nullptr);
    auto *start = welcome->findChild<QAbstractButton *>("startButton");
    ASSERT_NE(start, nullptr);
    start->click();
    ASSERT_TRUE(reaches(gate, SessionRoute::shell));
    QPointer<AppShell> shell = gate.findChild<AppShell *>();
    ASSERT_FALSE(shell.isNull());
    EXPECT_EQ(shell->topBar()->title(), QStringLiteral("لوحة التحكم"));

    // Sign-out from the top bar: back to the sign-in page, the shell discarded.
    shell->topBar()->findChild<QAbstractButton *>("signOutButton")->click();
    ASSERT_TRUE(reaches(gate, SessionRoute::login));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.isNull(); }, 5000));

    // The welcome came once: the next sign-in goes straight to the shell.
    signInThroughThePage(gate, "ali", "manager-pass");
    ASSERT_TRUE(reaches(gate, SessionRoute::shell));
    gate.findChild<AppShell *>()->topBar()->findChild<QAbstractButton *>("signOutButton")->click();
    ASSERT_TRUE(reaches(gate, SessionRoute::login));

    signInThroughThePage(gate, "boss", "admin-pass-1");
    ASSERT_TRUE(reaches(gate, SessionRoute::adminHome));
    EXPECT_EQ(gate.findChild<AppShell *>(), nullptr);
}

} // namespace
} // namespace zelvanor::testing
