/*
 * Tests the login form's state object without any widgets. `submit` checks the user name and
 * password and returns the credentials to send only when both pass and no attempt is already
 * running; a successful submit also sets `busy`. `failWith` and `failUnexpected` clear `busy` and
 * set the form message, and the next submit clears that message again. The file also checks the
 * password-visibility toggle and the `loginShakeOffset` curve.
 */
#include "app/screens/login_screen_state.h"

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

// Validation texts the state is expected to report for an empty user name and an empty password.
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
    // The user name is checked after trimming, so a name of only spaces fails, but the password is
    // only checked for being empty, so spaces pass. In every row `sent` and `busy` are expected to
    // agree.
    const Case cases[] = {
        {"", "", kNeedUser, kNeedPassword, false},
        {"   ", "secret", kNeedUser, std::nullopt, false},
        {"ali", "", std::nullopt, kNeedPassword, false},
        {"ali", "   ", std::nullopt, std::nullopt, true}, // blanks are a password
        {"  ali ", "pw", std::nullopt, std::nullopt, true},
    };
    for (const Case &c : cases) {
        // Each row uses a fresh state, so `busy` left over from an earlier accepted row cannot
        // block the next one.
        LoginScreenState state;
        const auto sent = state.submit(c.user, c.password);
        // The user name is streamed into each failure message to show which row failed.
        EXPECT_EQ(sent.has_value(), c.sent) << c.user.toStdString();
        EXPECT_EQ(state.usernameError(), c.userError) << c.user.toStdString();
        EXPECT_EQ(state.passwordError(), c.passwordError) << c.user.toStdString();
        EXPECT_EQ(state.busy(), c.sent);
    }
}

TEST(LoginScreenState, SendsTheTrimmedUserAndThePasswordAsTyped)
{
    LoginScreenState state;
    // The user name is trimmed before sending, while the password keeps its surrounding spaces.
    const auto sent = state.submit(QStringLiteral("  Ali "), QStringLiteral(" pw "));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->username, QStringLiteral("Ali"));
    EXPECT_EQ(sent->password, QStringLiteral(" pw "));
}

TEST(LoginScreenState, NothingIsSentWhileBusy)
{
    LoginScreenState state;
    ASSERT_TRUE(state.submit(QStringLiteral("ali"), QStringLiteral("pw")));
    // While busy, a second submit returns nothing and `busy` stays set.
    EXPECT_FALSE(state.submit(QStringLiteral("ali"), QStringLiteral("pw")));
    EXPECT_TRUE(state.busy());
}

TEST(LoginScreenState, RefusalsClearBusyAndShowTheirText)
{
    LoginScreenState state;
    ASSERT_TRUE(state.submit(QStringLiteral("ali"), QStringLiteral("pw")));
    const QString refusal = QStringLiteral("اليوزر أو كلمة السر غير صحيحة");
    // A refusal clears `busy` and shows the given text as the form error.
    state.failWith(refusal);
    EXPECT_FALSE(state.busy());
    EXPECT_EQ(state.formError(), std::optional<QString>(refusal));

    ASSERT_TRUE(state.submit(QStringLiteral("ali"), QStringLiteral("pw")));
    EXPECT_FALSE(state.formError()); // a new attempt clears the old message
    // `failUnexpected` shows a fixed generic message instead of caller text.
    state.failUnexpected();
    EXPECT_EQ(state.formError(),
              std::optional<QString>(QStringLiteral("صار خطأ غير متوقع، حاول مرة ثانية")));
}

TEST(LoginScreenState, EyeTogglesObscuring)
{
    LoginScreenState state;
    // The password starts obscured, and each toggle flips it.
    EXPECT_TRUE(state.obscurePassword());
    state.toggleObscurePassword();
    EXPECT_FALSE(state.obscurePassword());
    state.toggleObscurePassword();
    EXPECT_TRUE(state.obscurePassword());
}

TEST(LoginShake, AmplitudeFallsAndSidesAlternate)
{
    // The offset is zero at both ends. In between, its size is 8 × (1 − t), and its sign follows
    // the jerk number in the trailing comments: even jerks are positive, odd jerks negative. For
    // example, t = 0.5 is jerk 15, so the offset is −4.
    EXPECT_EQ(loginShakeOffset(0), 0);
    EXPECT_EQ(loginShakeOffset(1), 0);
    EXPECT_DOUBLE_EQ(loginShakeOffset(0.01), 0.99 * 8);       // jerk 0: one side
    EXPECT_DOUBLE_EQ(loginShakeOffset(0.05), -(0.95 * 8));    // jerk 1: the other
    EXPECT_DOUBLE_EQ(loginShakeOffset(0.5), -(0.5 * 8));      // jerk 15: odd
    EXPECT_DOUBLE_EQ(loginShakeOffset(0.54), 0.46 * 8);       // jerk 16: even
}

} // namespace
} // namespace zelvanor
