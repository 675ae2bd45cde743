// What the Firebase identity engine adds to the shared suite: the remembered sign-in of the
// default app, the service's error texts, and network failures.
#include "tests/hosted/emulator_env.h"
#include "tests/plugins/identity/conformance/auth_conformance.h"

#include "plugins/identity/engines/firebase/firebase_auth.h"
#include "plugins/identity/engines/firebase/rest_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvanor::identity::firebase {
namespace {

using testing::runAuth;
using testing::waitUntilSettled;

// The same service text can map to different codes depending on the call. MISSING_PASSWORD is
// WeakPassword on SignUp but InvalidCredential on SignIn. Texts with a " : detail" tail map by
// their leading word. Unknown and empty texts fall to Internal.
TEST(FirebaseAuthErrors, ServiceTextsBecomeTheInterfaceCodes)
{
    struct Case
    {
        RestCall call;
        const char *message;
        AuthErrorCode expected;
    };
    const Case cases[] = {
        {RestCall::SignUp, "EMAIL_EXISTS", AuthErrorCode::EmailAlreadyInUse},
        {RestCall::SignUp, "WEAK_PASSWORD : Password should be at least 6 characters",
         AuthErrorCode::WeakPassword},
        {RestCall::SignUp, "MISSING_PASSWORD", AuthErrorCode::WeakPassword},
        {RestCall::SignIn, "MISSING_PASSWORD", AuthErrorCode::InvalidCredential},
        {RestCall::SignIn, "INVALID_PASSWORD", AuthErrorCode::InvalidCredential},
        {RestCall::SignIn, "EMAIL_NOT_FOUND", AuthErrorCode::InvalidCredential},
        {RestCall::SignIn, "INVALID_LOGIN_CREDENTIALS", AuthErrorCode::InvalidCredential},
        {RestCall::SignIn, "INVALID_EMAIL", AuthErrorCode::InvalidEmail},
        {RestCall::SignIn, "USER_DISABLED", AuthErrorCode::UserDisabled},
        {RestCall::SignIn, "TOO_MANY_ATTEMPTS_TRY_LATER : Too many unsuccessful login attempts.",
         AuthErrorCode::TooManyRequests},
        {RestCall::RefreshToken, "TOKEN_EXPIRED", AuthErrorCode::InvalidCredential},
        {RestCall::RefreshToken, "INVALID_REFRESH_TOKEN", AuthErrorCode::InvalidCredential},
        {RestCall::SignIn, "OPERATION_NOT_ALLOWED", AuthErrorCode::Internal},
        {RestCall::SignIn, "", AuthErrorCode::Internal},
    };
    // The message is streamed into each expectation, so a failure names the service text that
    // mapped wrongly.
    for (const auto &c : cases)
        EXPECT_EQ(errorFromServiceMessage(c.call, QString::fromUtf8(c.message)).code(), c.expected)
            << c.message;
    // serviceMessageOf pulls error.message out of the service's JSON error body.
    EXPECT_EQ(serviceMessageOf(R"({"error":{"code":400,"message":"EMAIL_EXISTS"}})"),
              QStringLiteral("EMAIL_EXISTS"));
}

// Runs without the emulator gate, since it only needs a port with no listener.
TEST(FirebaseAuthNetwork, AnUnreachableServiceIsANetworkFailure)
{
    FirebaseAuthOptions options;
    options.emulatorHost = QStringLiteral("127.0.0.1:1"); // nothing listens there
    auto auth = FirebaseAuth::create(options);
    EXPECT_EQ(runAuth(auth->signInWithEmailAndPassword("someone@example.com", "secret-1")).code(),
              AuthErrorCode::NetworkRequestFailed);
    EXPECT_EQ(runAuth(auth->createUserWithEmailAndPassword("someone@example.com", "secret-1"))
                  .code(),
              AuthErrorCode::NetworkRequestFailed);
    // Failed calls leave no signed-in user behind.
    EXPECT_EQ(auth->currentUser(), std::nullopt);
}

// Each test gets a fresh temporary folder. A test's instances share one session path, so a later
// instance reads what an earlier one wrote.
class FirebaseAuthSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Gates the test on the emulator settings read into m_env, before the folder is checked.
        ZELVANOR_REQUIRE_EMULATORS(m_env);
        ASSERT_TRUE(m_dir.isValid());
    }

    std::shared_ptr<FirebaseAuth> make(bool isDefaultApp)
    {
        FirebaseAuthOptions options;
        options.emulatorHost = m_env.authHost;
        if (isDefaultApp)
            options.sessionFile = sessionFile();
        return FirebaseAuth::create(options);
    }
    // The config subfolder does not exist in a fresh temporary folder, so the engine, or a test
    // that writes the file itself, must create it.
    QString sessionFile() const { return QDir(m_dir.path()).filePath("config/session.json"); }
    QString address(const char *key) const
    {
        return QStringLiteral("%1.%2@example.com").arg(QString::fromLatin1(key), m_dir.path().section('/', -1).toLower());
    }
    // The file is written by a worker: wait until it is there (or gone).
    bool fileExistsEventually(bool exists)
    {
        // processEventsUntil pumps the event loop until the predicate holds, so this returns false
        // if the file never reaches the wanted state.
        return zelvanor::testing::processEventsUntil([&] { return QFile::exists(sessionFile()) == exists; });
    }

    zelvanor::testing::EmulatorEnv m_env = zelvanor::testing::EmulatorEnv::fromEnvironment();
    QTemporaryDir m_dir;
};

TEST_F(FirebaseAuthSession, TheDefaultAppRemembersItsUserAcrossARestartInAPrivateFile)
{
    User user;
    {
        auto auth = make(true);
        waitUntilSettled(*auth);
        const auto created = runAuth(auth->createUserWithEmailAndPassword(address("kept"), "secret-1"));
        ASSERT_TRUE(created.value);
        user = *created.value;
        // Waiting inside the scope makes sure the file is written before the first instance is
        // destroyed.
        ASSERT_TRUE(fileExistsEventually(true));
    }
    // The file must carry no group or other bits and must give the owner read and write.
    const QFileDevice::Permissions mode = QFile::permissions(sessionFile());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(mode & others, QFileDevice::Permissions());
    EXPECT_TRUE(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    // A second instance on the same session file stands for the app after a restart.
    auto restarted = make(true);
    QList<AuthState> states;
    auto subscription = restarted->watchAuthState([&](const AuthState &s) { states.append(s); });
    // The callback runs during watchAuthState itself. Its first state is pending while the
    // remembered session loads.
    ASSERT_FALSE(states.isEmpty());
    EXPECT_TRUE(states.first().pending);
    EXPECT_EQ(waitUntilSettled(*restarted).user, user);
    // The remembered session still renews its token with the service.
    const auto token = runAuth(restarted->idToken(true));
    ASSERT_TRUE(token.value);
    EXPECT_FALSE(token.value->isEmpty());

    // Signing out removes the file, so a further instance settles with nobody signed in.
    ASSERT_TRUE(runAuth(restarted->signOut()).value);
    ASSERT_TRUE(fileExistsEventually(false));
    auto afterSignOut = make(true);
    EXPECT_EQ(waitUntilSettled(*afterSignOut).user, std::nullopt);
}

TEST_F(FirebaseAuthSession, SecondaryAppsRememberNothing)
{
    auto secondary = make(false);
    // Without a session file there is nothing to load, so the secondary app is settled from the
    // start.
    EXPECT_FALSE(secondary->currentState().pending);
    ASSERT_TRUE(runAuth(secondary->createUserWithEmailAndPassword(address("temp"), "secret-1")).value);
    const auto token = runAuth(secondary->idToken());
    ASSERT_TRUE(token.value);
    EXPECT_FALSE(token.value->isEmpty());
    // Destroying the secondary app must leave nothing for the default app to pick up.
    secondary.reset();
    auto defaultApp = make(true);
    EXPECT_EQ(waitUntilSettled(*defaultApp).user, std::nullopt);
    EXPECT_FALSE(QFile::exists(sessionFile()));
}

TEST_F(FirebaseAuthSession, ARefusedRememberedTokenSignsOut)
{
    // The config folder is created by hand, since no engine has written there yet.
    QDir().mkpath(QFileInfo(sessionFile()).absolutePath());
    QFile file(sessionFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A remembered session whose refresh token the service will refuse.
    file.write(R"({"uid":"ghost","email":"ghost@example.com","refreshToken":"not-a-token"})");
    file.close();
    auto auth = make(true);
    waitUntilSettled(*auth);
    // The user from the file may appear at first. The wait covers the refusal clearing it, and the
    // file is then removed.
    EXPECT_TRUE(zelvanor::testing::processEventsUntil([&] { return !auth->currentUser(); }));
    EXPECT_TRUE(fileExistsEventually(false));
}

} // namespace
} // namespace zelvanor::identity::firebase
