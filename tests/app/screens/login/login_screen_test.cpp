/*
 * Tests the sign-in page on two levels. First, LoginScreenState and loginShakeOffset are tested as
 * plain logic; then LoginScreen is tested as a widget on the engines set up by ShellBackendTest.
 * The widget fixture creates an auth account, signs it out, and writes the user-name index, store
 * and user documents. Each test fills the fields, clicks or presses Enter, then waits for
 * attemptFinished or for a signed-in user. Widgets are found by object name, so renaming them in
 * the page breaks these tests.
 */
#include "app/screens/login/login_screen.h"
#include "app/screens/login/login_screen_state.h"
#include "app/services/auth_service.h"
#include "app/widgets/circular_progress.h"
#include "tests/app/screens/shell/shell_backend.h"
#include "tests/support/process_events_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

const QString kNeedUser = QStringLiteral("اكتب اليوزر");
const QString kNeedPassword = QStringLiteral("اكتب كلمة المرور");

TEST(LoginScreenState, ValidationTable)
{
    struct Case
    {
        QString user, password;
        std::optional<QString> userError, passwordError;
        bool sent;
    };
    // A user name made only of blanks counts as missing, but a password made only of blanks does
    // not. busy is expected exactly when a request is sent.
    const Case cases[] = {
        {"", "", kNeedUser, kNeedPassword, false},
        {"   ", "secret", kNeedUser, std::nullopt, false},
        {"ali", "", std::nullopt, kNeedPassword, false},
        {"ali", "   ", std::nullopt, std::nullopt, true}, // blanks are a password
        {"  ali ", "pw", std::nullopt, std::nullopt, true},
    };
    for (const Case &c : cases) {
        LoginScreenState state;
        // A value means a request would go out; an empty optional means validation stopped it.
        const auto sent = state.submit(c.user, c.password);
        EXPECT_EQ(sent.has_value(), c.sent) << c.user.toStdString();
        EXPECT_EQ(state.usernameError(), c.userError) << c.user.toStdString();
        EXPECT_EQ(state.passwordError(), c.passwordError) << c.user.toStdString();
        EXPECT_EQ(state.busy(), c.sent);
    }
}

TEST(LoginScreenState, SendsTheTrimmedUserAndThePasswordAsTyped)
{
    LoginScreenState state;
    const auto sent = state.submit(QStringLiteral("  Ali "), QStringLiteral(" pw "));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->username, QStringLiteral("Ali"));
    EXPECT_EQ(sent->password, QStringLiteral(" pw "));
}

TEST(LoginScreenState, NothingIsSentWhileBusy)
{
    LoginScreenState state;
    ASSERT_TRUE(state.submit(QStringLiteral("ali"), QStringLiteral("pw")));
    // A second submit while the first is still busy returns nothing and leaves the state busy.
    EXPECT_FALSE(state.submit(QStringLiteral("ali"), QStringLiteral("pw")));
    EXPECT_TRUE(state.busy());
}

TEST(LoginScreenState, RefusalsClearBusyAndShowTheirText)
{
    LoginScreenState state;
    ASSERT_TRUE(state.submit(QStringLiteral("ali"), QStringLiteral("pw")));
    const QString refusal = QStringLiteral("اليوزر أو كلمة السر غير صحيحة");
    state.failWith(refusal);
    EXPECT_FALSE(state.busy());
    EXPECT_EQ(state.formError(), std::optional<QString>(refusal));

    ASSERT_TRUE(state.submit(QStringLiteral("ali"), QStringLiteral("pw")));
    EXPECT_FALSE(state.formError()); // a new attempt clears the old message
    // Unlike failWith, this takes no text and sets the fixed general message.
    state.failUnexpected();
    EXPECT_EQ(state.formError(),
              std::optional<QString>(QStringLiteral("صار خطأ غير متوقع، حاول مرة ثانية")));
}

TEST(LoginScreenState, EyeTogglesObscuring)
{
    LoginScreenState state;
    EXPECT_TRUE(state.obscurePassword());
    state.toggleObscurePassword();
    EXPECT_FALSE(state.obscurePassword());
    state.toggleObscurePassword();
    EXPECT_TRUE(state.obscurePassword());
}

TEST(LoginShake, AmplitudeFallsAndSidesAlternate)
{
    // Zero at both ends. In between, the expected size is 8 times one minus progress, and the side
    // flips with the jerk number's parity, as the comments give it.
    EXPECT_EQ(loginShakeOffset(0), 0);
    EXPECT_EQ(loginShakeOffset(1), 0);
    EXPECT_DOUBLE_EQ(loginShakeOffset(0.01), 0.99 * 8);    // jerk 0: one side
    EXPECT_DOUBLE_EQ(loginShakeOffset(0.05), -(0.95 * 8)); // jerk 1: the other
    EXPECT_DOUBLE_EQ(loginShakeOffset(0.5), -(0.5 * 8));   // jerk 15: odd
    EXPECT_DOUBLE_EQ(loginShakeOffset(0.54), 0.46 * 8);    // jerk 16: even
}

} // namespace
} // namespace zelvanor

namespace zelvanor::testing {
namespace {

// The sign-in page on the real engines, with a shop whose manager is "ali".
class LoginScreenTest : public ShellBackendTest
{
protected:
    void SetUp() override
    {
        ShellBackendTest::SetUp();
        // The account's email comes from phoneToEmail on the phone with a space, while the index
        // lists the phone without one. The right-pass tests depend on sign-in for "ali" reaching
        // this account.
        identity::Auth &auth = m_backend->defaultApp().auth();
        m_uid =
            run(auth.createUserWithEmailAndPassword(phoneToEmail("0770 111"), "right-pass")).uid;
        // Tests start signed out; signedIn() reads currentUser, so any signed-in user must come
        // from the page.
        run(auth.signOut());
        setDoc("usernameIndex/ali", {{"phones", docdb::Array{"0770111"}}});
        // The store id is the user's uid, and the user document points back to it through storeId.
        setDoc("stores/" + m_uid, {{"storeName", "Corner"}});
        setDoc("users/" + m_uid, {{"username", "ali"},
                                  {"role", m_role},
                                  {"storeId", m_uid},
                                  {"fullName", "Ali"},
                                  {"active", true}});
        page.resize(900, 760);
        page.show();
        // Clicks and isVisibleTo checks need a shown, exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void TearDown() override
    {
        // Gives pending events 50 ms to run before the backend is torn down.
        QTest::qWait(50);
        ShellBackendTest::TearDown();
    }

    QLineEdit *field(const char *name) { return page.findChild<QLineEdit *>(name); }
    QPushButton *button() { return page.findChild<QPushButton *>("signInButton"); }
    // The visible texts under the fields, in page order.
    QStringList shownErrors()
    {
        QStringList texts;
        for (QLabel *label : page.findChildren<QLabel *>()) {
            // Only the two field messages and the label named formError count, and hidden labels
            // are skipped.
            if (label->isVisibleTo(&page) &&
                (label->text() == kNeedUser || label->text() == kNeedPassword ||
                 label->objectName() == "formError"))
                texts << label->text();
        }
        return texts;
    }
    void fill(const QString &user, const QString &password)
    {
        field("usernameField")->setText(user);
        field("passwordField")->setText(password);
    }
    bool signedIn() const { return m_backend->defaultApp().auth().currentUser().has_value(); }
    // Until the attempt has ended, however long the password checks take on a loaded machine
    // (the deadline only stops a hang); an end signalled before this call counts too.
    static bool settledOnce(const QSignalSpy &settled)
    {
        return processEventsUntil([&] { return settled.count() > 0; }, 120);
    }

    // Read in SetUp to write the user document, so a subclass must set it before calling SetUp.
    QString m_role = "manager";
    QString m_uid;
    LoginScreen page;
};

TEST_F(LoginScreenTest, EmptyFieldsShowTheirMessagesAndShakeWithoutAnyRequest)
{
    QTest::mouseClick(button(), Qt::LeftButton);
    // Validation fails locally: both messages show, the page shakes once, and nothing becomes
    // busy.
    EXPECT_EQ(shownErrors(), (QStringList{kNeedUser, kNeedPassword}));
    EXPECT_EQ(page.shakeCount(), 1);
    EXPECT_TRUE(page.shaking());
    EXPECT_FALSE(page.state().busy());

    // A blank user name is missing but a blank password is accepted, so only the user message
    // shows; the shake count rises to 2.
    fill("   ", "  ");
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(shownErrors(), QStringList{kNeedUser});
    EXPECT_EQ(page.shakeCount(), 2);
    EXPECT_FALSE(signedIn());
}

TEST_F(LoginScreenTest, WrongPasswordShowsTheServiceTextUnchangedAndKeepsTheTexts)
{
    fill("  ALI ", "wrong-pass");
    QSignalSpy settled(&page, &LoginScreen::attemptFinished);
    QTest::mouseClick(button(), Qt::LeftButton);
    // Busy at once: the button is disabled and shows the spinner's text instead of its own.
    EXPECT_FALSE(button()->isEnabled());
    EXPECT_TRUE(button()->text().isEmpty());
    // The spinner on the violet button is white, like the text beside it.
    const auto *spinner = page.findChild<CircularProgress *>("signInSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisibleTo(&page));
    EXPECT_EQ(spinner->color(), QColor(Qt::white));
    QTest::mouseClick(button(), Qt::LeftButton);             // ignored while busy
    QTest::keyClick(field("passwordField"), Qt::Key_Return); // so is Enter
    ASSERT_TRUE(settledOnce(settled));
    // Exactly one end, which shows that the extra click and Enter did not start a second attempt.
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(page.state().formError(),
              std::optional<QString>(QStringLiteral("اليوزر أو كلمة السر غير صحيحة")));
    EXPECT_TRUE(shownErrors().contains(QStringLiteral("اليوزر أو كلمة السر غير صحيحة")));
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_EQ(button()->text(), QStringLiteral("دخول"));
    // The refusal shakes the page once, and both fields keep their text exactly as typed.
    EXPECT_EQ(page.shakeCount(), 1);
    EXPECT_EQ(field("usernameField")->text(), "  ALI ");
    EXPECT_EQ(field("passwordField")->text(), "wrong-pass");
    EXPECT_FALSE(signedIn());
}

TEST_F(LoginScreenTest, EnterInThePasswordSignsInAndTheButtonStaysBusy)
{
    fill("ali", "right-pass");
    // Enter in the user-name field does not submit; only Enter in the password field does.
    QTest::keyClick(field("usernameField"), Qt::Key_Return); // nothing from the user name
    EXPECT_FALSE(page.state().busy());
    QTest::keyClick(field("passwordField"), Qt::Key_Return);
    EXPECT_TRUE(page.state().busy());
    // Waits up to 10 s for the backend to sign the account in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedIn(); }, 10000));
    QTest::qWait(50);
    EXPECT_TRUE(page.state().busy()); // until the gate replaces the page
    EXPECT_FALSE(button()->isEnabled());
    EXPECT_FALSE(page.state().formError());
}

class LoginUnreadableProfileTest : public LoginScreenTest
{
protected:
    void SetUp() override
    {
        m_role = "boss"; // a role the application does not know
        LoginScreenTest::SetUp();
    }
};

TEST_F(LoginUnreadableProfileTest, ShowsWhyAndSignsTheAccountOut)
{
    fill("ali", "right-pass");
    QSignalSpy settled(&page, &LoginScreen::attemptFinished);
    QTest::mouseClick(button(), Qt::LeftButton);
    ASSERT_TRUE(settledOnce(settled));
    const QString reason = QStringLiteral("بيانات محفوظة بشكل غير صحيح، راجع الإدارة");
    EXPECT_EQ(page.state().formError(), std::optional<QString>(reason));
    EXPECT_TRUE(shownErrors().contains(reason));
    EXPECT_EQ(page.shakeCount(), 1);
    EXPECT_TRUE(button()->isEnabled());
    // The profile with an unknown role could not be read, so the account ends up signed out.
    EXPECT_FALSE(signedIn());
}

TEST_F(LoginScreenTest, AnyOtherFailureShowsTheGeneralText)
{
    // The user-name index holds a number where the phones are texts.
    setDoc("usernameIndex/ali", {{"phones", docdb::Array{qint64(770111)}}});
    fill("ali", "right-pass");
    QSignalSpy settled(&page, &LoginScreen::attemptFinished);
    QTest::mouseClick(button(), Qt::LeftButton);
    ASSERT_TRUE(settledOnce(settled));
    EXPECT_EQ(page.state().formError(),
              std::optional<QString>(QStringLiteral("صار خطأ غير متوقع، حاول مرة ثانية")));
    // The failure comes from reading the index, not from a refusal, so the page shows the general
    // message.
    EXPECT_EQ(page.shakeCount(), 1);
    EXPECT_TRUE(button()->isEnabled());
}

TEST_F(LoginScreenTest, TheEyeRevealsAndHidesWithoutTouchingTheText)
{
    QLineEdit *password = field("passwordField");
    password->setText("s3cret");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QAction *eye = nullptr;
    // Finds the eye among the line edit's actions by object name; if several match, the last one
    // wins.
    for (QAction *action : password->actions())
        if (action->objectName() == "togglePassword")
            eye = action;
    ASSERT_NE(eye, nullptr);
    eye->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    eye->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->text(), "s3cret");
}

TEST_F(LoginScreenTest, APageClosedDuringSignInDropsTheResult)
{
    // A separate page on the heap, deleted right after the click while its request is still
    // running. The test expects no crash, and the wrong password leaves no one signed in.
    auto *closing = new LoginScreen;
    closing->findChild<QLineEdit *>("usernameField")->setText("ali");
    closing->findChild<QLineEdit *>("passwordField")->setText("wrong-pass");
    closing->findChild<QPushButton *>("signInButton")->click();
    delete closing;
    QTest::qWait(1500); // the refusal arrives for a page that is gone
    EXPECT_FALSE(signedIn());
}

} // namespace
} // namespace zelvanor::testing
