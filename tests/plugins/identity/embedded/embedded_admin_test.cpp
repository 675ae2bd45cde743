/*
 * Exercises the embedded engine's account administration: listing accounts, resetting passwords,
 * and disabling or enabling accounts. The fixture starts a default app that remembers its sign-in,
 * takes the admin view of that engine, and creates two accounts. The second account stays signed
 * in and remembered. Sign-in checks go through a separate, non-remembering engine on the same
 * folder, so they never change the fixture's own state. Restarts drop the fixture's engine and
 * admin first, to see what the folder still remembers.
 */
#include "tests/plugins/identity/conformance/auth_conformance.h"
#include "tests/plugins/identity/embedded/embedded_fixture.h"

using namespace zelvanor::identity;
using namespace zelvanor::identity::testing;
using Admin = embedded::EmbeddedAccountsAdmin;

namespace {

// Runs a task of any result type through runAuth by wrapping it in a QString task. The wrapper
// stores the awaited value into the outcome and returns an empty string that is thrown away, so
// only runAuth's error is copied over.
template<typename T> AuthOutcome<T> runList(QCoro::Task<T> task)
{
    AuthOutcome<T> outcome;
    auto wrapped = [&]() -> QCoro::Task<QString> {
        outcome.value = co_await task;
        co_return QString();
    };
    const auto done = runAuth(wrapped());
    outcome.error = done.error;
    return outcome;
}

class EmbeddedAdmin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_auth = m_folder.make(true);
        waitUntilSettled(*m_auth);
        m_admin = Admin::of(m_auth);
        ASSERT_TRUE(m_admin);
        // zed is created first and amal second, so m_uids holds zed's uid at 0 and amal's at 1.
        // Amal is the user the default app stays signed in as.
        for (const char *email : {"zed@example.com", "amal@example.com"}) {
            auto created = runAuth(m_auth->createUserWithEmailAndPassword(email, "first-pass"));
            ASSERT_TRUE(created.value);
            m_uids.append(created.value->uid);
        }
    }
    // Signs in on a fresh secondary engine over the same folder and returns nullopt on success or
    // the refusal's code. It leaves the fixture's signed-in state alone.
    std::optional<AuthErrorCode> signIn(const QString &email, const QString &password)
    {
        auto other = m_folder.make(false);
        return runAuth(other->signInWithEmailAndPassword(email, password)).code();
    }

    EmbeddedFolder m_folder;
    std::shared_ptr<embedded::EmbeddedAuth> m_auth;
    std::unique_ptr<Admin> m_admin;
    QStringList m_uids;
};

} // namespace

TEST(EmbeddedAdminOf, OnlyTheEmbeddedEngineHasOne)
{
    // A minimal engine of another kind, whose members all return empty values; of() must give no
    // admin for it, just as for a null pointer.
    struct OtherAuth : Auth
    {
        AuthState currentState() const override { return {}; }
        QCoro::Task<User> signInWithEmailAndPassword(QString, QString) override { co_return {}; }
        QCoro::Task<User> createUserWithEmailAndPassword(QString, QString) override
        {
            co_return {};
        }
        QCoro::Task<void> signOut() override { co_return; }
        zelvanor::Subscription watchAuthState(AuthStateListener) override { return {}; }
        QCoro::Task<QString> idToken(bool) override { co_return {}; }
    };
    EXPECT_EQ(Admin::of(std::make_shared<OtherAuth>()), nullptr);
    EXPECT_EQ(Admin::of(nullptr), nullptr);
}

TEST_F(EmbeddedAdmin, ListsAccountsByAddress)
{
    const auto listed = runList(m_admin->listAccounts());
    ASSERT_TRUE(listed.value);
    ASSERT_EQ(listed.value->size(), 2);
    // Accounts come back ordered by address, not by creation: amal, created second, comes first,
    // so her uid is m_uids.at(1).
    EXPECT_EQ(listed.value->at(0).email, "amal@example.com");
    EXPECT_EQ(listed.value->at(0).uid, m_uids.at(1));
    EXPECT_EQ(listed.value->at(1).email, "zed@example.com");
    EXPECT_FALSE(listed.value->at(1).disabled);
}

TEST_F(EmbeddedAdmin, ResetPasswordReplacesTheOldOneAndEndsRememberedSignIns)
{
    // The default app is signed in as amal (the last created) and remembers her.
    ASSERT_EQ(m_folder.sessionFiles().size(), 1);
    // The address has a leading space and upper case, yet it finds amal's account.
    ASSERT_TRUE(runAuth(m_admin->resetPassword(" AMAL@example.com", "second-pass")).value);
    EXPECT_EQ(signIn("amal@example.com", "first-pass"), AuthErrorCode::InvalidCredential);
    EXPECT_EQ(signIn("amal@example.com", "second-pass"), std::nullopt);
    EXPECT_EQ(signIn("zed@example.com", "first-pass"), std::nullopt);

    // With the fixture's engine gone, a restarted default app finds no remembered user, so the
    // reset also ended amal's remembered sign-in.
    m_auth.reset();
    m_admin.reset();
    auto restarted = m_folder.make(true);
    EXPECT_EQ(waitUntilSettled(*restarted).user, std::nullopt);
}

TEST_F(EmbeddedAdmin, ResetPasswordRefusals)
{
    EXPECT_EQ(runAuth(m_admin->resetPassword("amal@example.com", "short")).code(),
              AuthErrorCode::WeakPassword);
    EXPECT_EQ(runAuth(m_admin->resetPassword("nobody@example.com", "long-enough")).code(),
              AuthErrorCode::UserNotFound);
    // Neither refusal changed anything: the first password still works.
    EXPECT_EQ(signIn("amal@example.com", "first-pass"), std::nullopt);
}

TEST_F(EmbeddedAdmin, DisableAndEnable)
{
    ASSERT_TRUE(runAuth(m_admin->setDisabled("zed@example.com", true)).value);
    EXPECT_EQ(signIn("zed@example.com", "first-pass"), AuthErrorCode::UserDisabled);
    const auto listed = runList(m_admin->listAccounts());
    ASSERT_TRUE(listed.value);
    // Index 1 is zed because the list is ordered by address.
    EXPECT_TRUE(listed.value->at(1).disabled);
    EXPECT_FALSE(listed.value->at(0).disabled);

    ASSERT_TRUE(runAuth(m_admin->setDisabled("zed@example.com", false)).value);
    EXPECT_EQ(signIn("zed@example.com", "first-pass"), std::nullopt);
    EXPECT_EQ(runAuth(m_admin->setDisabled("nobody@example.com", true)).code(),
              AuthErrorCode::UserNotFound);
}

TEST_F(EmbeddedAdmin, DisablingTheRememberedUserEndsHisRememberedSignIn)
{
    ASSERT_TRUE(runAuth(m_admin->setDisabled("amal@example.com", true)).value);
    // Releases the fixture's engine and admin so the restart is the only engine left. It must come
    // up with nobody and leave no session file behind.
    m_auth.reset();
    m_admin.reset();
    auto restarted = m_folder.make(true);
    EXPECT_EQ(waitUntilSettled(*restarted).user, std::nullopt);
    EXPECT_TRUE(m_folder.sessionFiles().isEmpty());
}
