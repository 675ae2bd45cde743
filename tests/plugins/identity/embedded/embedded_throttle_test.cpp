/*
 * Checks how the embedded engine slows repeated failed sign-ins. The fixture runs the engine on a
 * shared clock it can advance, creates one account and signs out; helpers make failed attempts and
 * move time. The tests show that five failures close an address to every attempt for a cooling
 * period, and that later periods grow. A success resets the count, which is kept per normalised
 * address, known or not, in the shared file. A last test reads the options derived from app
 * settings and the cooldown override in the environment.
 */
#include "tests/plugins/identity/conformance/auth_conformance.h"
#include "tests/plugins/identity/embedded/embedded_fixture.h"

#include "plugins/backend_core/backend_options.h"

using namespace zelvanor;
using namespace zelvanor::identity;
using namespace zelvanor::identity::testing;

namespace {

const QString kEmail = QStringLiteral("cashier@example.com");
const QString kPassword = QStringLiteral("right-password");
// The first cooling period the tests expect, in milliseconds.
constexpr qint64 kCooldown = 30000;

class EmbeddedThrottle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.clock = std::make_shared<std::atomic<qint64>>(1'800'000'000'000);
        m_auth = m_folder.make(false);
        ASSERT_TRUE(runAuth(m_auth->createUserWithEmailAndPassword(kEmail, kPassword)).value);
        // Signs out so each test starts with nobody signed in.
        ASSERT_TRUE(runAuth(m_auth->signOut()).value);
    }
    std::optional<AuthErrorCode> signIn(const QString &password, const QString &email = kEmail)
    {
        return runAuth(m_auth->signInWithEmailAndPassword(email, password)).code();
    }
    void fail(int times, const QString &email = kEmail)
    {
        // Each wrong password must be refused as a bad credential, not yet as too many requests.
        for (int i = 0; i < times; ++i)
            ASSERT_EQ(signIn("wrong", email), AuthErrorCode::InvalidCredential) << "attempt " << i;
    }
    void advance(qint64 ms) { *m_folder.clock += ms; }

    EmbeddedFolder m_folder;
    std::shared_ptr<embedded::EmbeddedAuth> m_auth;
};

} // namespace

TEST_F(EmbeddedThrottle, FiveFailuresRefuseTheAddressEvenWithTheRightPassword)
{
    fail(5);
    // Once the address is closed, the right password and a wrong one both get TooManyRequests, and
    // nobody is signed in.
    EXPECT_EQ(signIn(kPassword), AuthErrorCode::TooManyRequests);
    EXPECT_EQ(signIn("wrong"), AuthErrorCode::TooManyRequests);
    EXPECT_EQ(m_auth->currentUser(), std::nullopt);
    // Another app on the same file sees the same cooling period.
    auto other = m_folder.make(false);
    // The count lives in the shared file, so another engine is refused too.
    EXPECT_EQ(runAuth(other->signInWithEmailAndPassword(kEmail, kPassword)).code(),
              AuthErrorCode::TooManyRequests);

    // At 29999 ms the address is still refused; at exactly 30000 ms it opens.
    advance(kCooldown - 1);
    EXPECT_EQ(signIn(kPassword), AuthErrorCode::TooManyRequests);
    advance(1);
    EXPECT_EQ(signIn(kPassword), std::nullopt);
}

TEST_F(EmbeddedThrottle, EachFurtherCoolingPeriodIsLonger)
{
    fail(5);
    advance(kCooldown);
    // Ten failures in all. After the second round, one cooling period is not enough but two are,
    // so the second period is longer than 30000 ms and at most 60000 ms.
    fail(5);
    advance(kCooldown);
    EXPECT_EQ(signIn(kPassword), AuthErrorCode::TooManyRequests);
    advance(kCooldown);
    EXPECT_EQ(signIn(kPassword), std::nullopt);
}

TEST_F(EmbeddedThrottle, ASuccessfulSignInStartsTheCountAgain)
{
    // Four failures stay below the threshold. The success clears them; otherwise the next four
    // would make eight and close the address.
    fail(4);
    EXPECT_EQ(signIn(kPassword), std::nullopt);
    fail(4);
    EXPECT_EQ(signIn(kPassword), std::nullopt);
}

TEST_F(EmbeddedThrottle, UnknownAddressesAreCooledDownAlikeAndAddressesApart)
{
    const QString unknown = QStringLiteral("nobody@example.com");
    fail(5, unknown);
    EXPECT_EQ(signIn("wrong", unknown), AuthErrorCode::TooManyRequests);
    // Other addresses are untouched, whatever their case.
    EXPECT_EQ(signIn(kPassword, kEmail.toUpper()), std::nullopt);
    // The upper-cased address above signed in, untouched by the unknown address's count. These
    // failures, with spaces and mixed case, count against the account's own address.
    fail(5, QStringLiteral(" Cashier@Example.com "));
    EXPECT_EQ(signIn(kPassword), AuthErrorCode::TooManyRequests);
}

TEST(EmbeddedOptions, FollowTheAppAndTheCooldownOverride)
{
    backend::AppConfig config;
    config.appName = QStringLiteral("[DEFAULT]");
    config.isDefaultApp = true;
    config.options.dataDir = QStringLiteral("/tmp/some-data");

    qunsetenv("ZELVANOR_SIGNIN_COOLDOWN_MS");
    auto options = embedded::EmbeddedAuthOptions::forApp(config);
    EXPECT_EQ(options.databaseFile, backend::embeddedDatabaseFile(config.options));
    EXPECT_TRUE(options.remembersSignIn);
    EXPECT_EQ(options.failuresBeforeCooldown, 5);
    const qint64 standard = options.cooldownMs;
    EXPECT_GE(standard, 1000);

    config.isDefaultApp = false;
    qputenv("ZELVANOR_SIGNIN_COOLDOWN_MS", "250");
    options = embedded::EmbeddedAuthOptions::forApp(config);
    EXPECT_FALSE(options.remembersSignIn);
    EXPECT_EQ(options.cooldownMs, 250);
    qputenv("ZELVANOR_SIGNIN_COOLDOWN_MS", "soon");
    // A value that is not a number falls back to the standard cooldown.
    EXPECT_EQ(embedded::EmbeddedAuthOptions::forApp(config).cooldownMs, standard);
    // Unset again so later tests get the standard cooldown.
    qunsetenv("ZELVANOR_SIGNIN_COOLDOWN_MS");
}
