/*
 * Holds the conformance cases that every identity engine runs through its AuthMaker, each starting
 * in an empty folder. authConformanceAnchor does nothing. Its call in the instantiation macro
 * makes an engine's program link this file, and with it these TEST_P registrations. The cases
 * cover address and password rules and the refusals at sign-in. They also cover the order of the
 * state stream and keeping one current user per app over a shared account space.
 */
#include "tests/plugins/identity/conformance/auth_conformance.h"

namespace zelvanor::identity::testing {
int authConformanceAnchor()
{
    return 0;
}
} // namespace zelvanor::identity::testing

using namespace zelvanor::identity;
using namespace zelvanor::identity::testing;

namespace {

const QString kPassword = QStringLiteral("secret-123");

AuthState signedOut()
{
    // Not pending and no user.
    return AuthState{false, std::nullopt};
}

AuthState signedIn(const User &user)
{
    return AuthState{false, user};
}

// The states after the first settled one, which some engines precede with a pending state.
QList<AuthState> settled(QList<AuthState> states)
{
    // Only pending states at the front are dropped; for example [pending, signedIn(admin)] becomes
    // [signedIn(admin)].
    while (!states.isEmpty() && states.first().pending)
        states.removeFirst();
    return states;
}

} // namespace

TEST_P(AuthConformance, CreationRefusesMalformedAddressesAndWeakPasswords)
{
    auto auth = makeAuth(false);
    struct Case
    {
        QString email;
        QString password;
        AuthErrorCode expected;
    };
    // Addresses with no @, an empty local part, an empty domain, two @ signs, a space, or nothing
    // at all; passwords of zero, five ASCII and five Arabic characters.
    const Case cases[] = {
        {QStringLiteral("no-at-sign.example.com"), kPassword, AuthErrorCode::InvalidEmail},
        {QStringLiteral("@example.com"), kPassword, AuthErrorCode::InvalidEmail},
        {QStringLiteral("someone@"), kPassword, AuthErrorCode::InvalidEmail},
        {QStringLiteral("two@at@example.com"), kPassword, AuthErrorCode::InvalidEmail},
        {QStringLiteral("with space@example.com"), kPassword, AuthErrorCode::InvalidEmail},
        {QString(), kPassword, AuthErrorCode::InvalidEmail},
        {address("weak1"), QString(), AuthErrorCode::WeakPassword},
        {address("weak2"), QStringLiteral("12345"), AuthErrorCode::WeakPassword},
        {address("weak3"), QStringLiteral("سرّ12"), AuthErrorCode::WeakPassword},
    };
    for (const auto &c : cases) {
        const auto outcome = runAuth(auth->createUserWithEmailAndPassword(c.email, c.password));
        // Prints the password's length, not the password itself, when a case fails.
        EXPECT_EQ(outcome.code(), c.expected)
            << c.email.toStdString() << " / " << c.password.size();
    }
    // No refusal signs anyone in.
    EXPECT_EQ(auth->currentUser(), std::nullopt);
    // A refused creation leaves no account behind.
    EXPECT_EQ(runAuth(auth->signInWithEmailAndPassword(address("weak2"), "12345")).code(),
              AuthErrorCode::InvalidCredential);
}

TEST_P(AuthConformance, SixCharactersAreEnoughAndTheAccountIsSignedInAtOnce)
{
    auto auth = makeAuth(false);
    // The Arabic password is six characters but more than six UTF-8 bytes, so the six-character
    // floor counts characters.
    const QString passwords[] = {QStringLiteral("123456"), QStringLiteral("كلمةسر")};
    int index = 0;
    for (const QString &password : passwords) {
        const QString email = address(QStringLiteral("six%1").arg(index++));
        const auto created = runAuth(auth->createUserWithEmailAndPassword(email, password));
        ASSERT_TRUE(created.value) << created.error->what();
        EXPECT_FALSE(created.value->uid.isEmpty());
        EXPECT_EQ(created.value->email, email);
        // Creation alone signs the new account in, with no separate sign-in.
        EXPECT_EQ(auth->currentUser(), created.value);

        ASSERT_TRUE(runAuth(auth->signOut()).value);
        const auto again = runAuth(auth->signInWithEmailAndPassword(email, password));
        ASSERT_TRUE(again.value);
        // Signing out and back in gives the same account, not a new one.
        EXPECT_EQ(again.value->uid, created.value->uid);
    }
}

TEST_P(AuthConformance, AddressesIgnoreCaseAndCannotBeTakenTwice)
{
    auto auth = makeAuth(false);
    // Mixed case on purpose: the created account must report the address in lower case.
    const QString email = address("Taken");
    const auto created = runAuth(auth->createUserWithEmailAndPassword(email, kPassword));
    ASSERT_TRUE(created.value);
    EXPECT_EQ(created.value->email, email.toLower());

    // Exact, lower and upper case spellings are all refused as taken.
    for (const QString &again : {email, email.toLower(), email.toUpper()}) {
        EXPECT_EQ(runAuth(auth->createUserWithEmailAndPassword(again, "another-1")).code(),
                  AuthErrorCode::EmailAlreadyInUse)
            << again.toStdString();
    }
    const auto signedInAgain =
        runAuth(auth->signInWithEmailAndPassword(email.toUpper(), kPassword));
    ASSERT_TRUE(signedInAgain.value);
    EXPECT_EQ(signedInAgain.value->uid, created.value->uid);
    // The first password still holds.
    EXPECT_EQ(runAuth(auth->signInWithEmailAndPassword(email, "another-1")).code(),
              AuthErrorCode::InvalidCredential);
}

TEST_P(AuthConformance, SignInRefusalsDoNotTellAddressesApart)
{
    auto auth = makeAuth(false);
    const QString email = address("known");
    ASSERT_TRUE(runAuth(auth->createUserWithEmailAndPassword(email, kPassword)).value);
    ASSERT_TRUE(runAuth(auth->signOut()).value);

    struct Case
    {
        QString email;
        QString password;
        AuthErrorCode expected;
    };
    // A wrong password and an unknown address both give InvalidCredential, so the answer does not
    // reveal which addresses exist; only a malformed address gets InvalidEmail.
    const Case cases[] = {
        {email, QStringLiteral("wrong-password"), AuthErrorCode::InvalidCredential},
        {email, kPassword.toUpper(), AuthErrorCode::InvalidCredential},
        {email, QString(), AuthErrorCode::InvalidCredential},
        {address("unknown"), kPassword, AuthErrorCode::InvalidCredential},
        {QStringLiteral("not-an-address"), kPassword, AuthErrorCode::InvalidEmail},
    };
    for (const auto &c : cases) {
        const auto outcome = runAuth(auth->signInWithEmailAndPassword(c.email, c.password));
        EXPECT_EQ(outcome.code(), c.expected) << c.email.toStdString();
        // Each refusal also leaves nobody signed in.
        EXPECT_EQ(auth->currentUser(), std::nullopt);
    }
}

TEST_P(AuthConformance, DisabledAccountIsRefusedWithTheRightPasswordOnly)
{
    // Makers without a way to disable accounts skip this case instead of failing it.
    if (!GetParam().disableAccount)
        GTEST_SKIP() << "this engine's maker cannot disable accounts";
    auto auth = makeAuth(false);
    const QString email = address("disabled");
    ASSERT_TRUE(runAuth(auth->createUserWithEmailAndPassword(email, kPassword)).value);
    ASSERT_TRUE(runAuth(auth->signOut()).value);
    GetParam().disableAccount(folder(), email);

    EXPECT_EQ(runAuth(auth->signInWithEmailAndPassword(email, kPassword)).code(),
              AuthErrorCode::UserDisabled);
    // The disabled state shows only to someone with the right password; a wrong one still gets the
    // usual InvalidCredential.
    EXPECT_EQ(runAuth(auth->signInWithEmailAndPassword(email, "wrong-password")).code(),
              AuthErrorCode::InvalidCredential);
    EXPECT_EQ(auth->currentUser(), std::nullopt);
}

TEST_P(AuthConformance, StateStreamReportsTheCurrentStateFirstThenEveryChange)
{
    // The default app may report pending while it looks for a remembered user, so the test waits
    // for that to end before subscribing.
    auto auth = makeAuth(true);
    waitUntilSettled(*auth);
    ASSERT_EQ(auth->currentUser(), std::nullopt);

    StateRecorder recorder(*auth);
    // The current state must be delivered during subscription itself, before any event is
    // processed.
    ASSERT_EQ(recorder.states(), QList<AuthState>{signedOut()}); // at once, before any event

    const QString email = address("stream");
    const auto created = runAuth(auth->createUserWithEmailAndPassword(email, kPassword));
    ASSERT_TRUE(created.value);
    // The change is told before the operation completes.
    EXPECT_EQ(recorder.states().size(), 2);
    ASSERT_TRUE(runAuth(auth->signOut()).value);
    EXPECT_EQ(auth->currentUser(), std::nullopt);
    // A refused sign-in changes nothing.
    EXPECT_TRUE(runAuth(auth->signInWithEmailAndPassword(email, "wrong-password")).error);
    const auto signedInAgain = runAuth(auth->signInWithEmailAndPassword(email, kPassword));
    ASSERT_TRUE(signedInAgain.value);

    // Four entries in all: the refused sign-in adds none.
    const QList<AuthState> expected = {signedOut(), signedIn(*created.value), signedOut(),
                                       signedIn(*created.value)};
    EXPECT_EQ(recorder.states(), expected);
    EXPECT_TRUE(recorder.allOnMainThread());

    recorder.stop();
    ASSERT_TRUE(runAuth(auth->signOut()).value);
    // After stop, the sign-out adds nothing to the recording.
    EXPECT_EQ(recorder.states().size(), expected.size());
}

TEST_P(AuthConformance, SignOutWithNobodySignedInIsQuiet)
{
    auto auth = makeAuth(false);
    waitUntilSettled(*auth);
    StateRecorder recorder(*auth);
    ASSERT_TRUE(runAuth(auth->signOut()).value);
    ASSERT_TRUE(runAuth(auth->signOut()).value);
    // Two sign-outs with nobody signed in add no state beyond the first.
    EXPECT_EQ(recorder.states(), QList<AuthState>{signedOut()});
    // With nobody signed in, idToken gives an empty string rather than an error.
    EXPECT_EQ(runAuth(auth->idToken()).value, QString());
}

TEST_P(AuthConformance, SigningInAnotherAccountSwitchesTheUser)
{
    auto auth = makeAuth(false);
    const auto first = runAuth(auth->createUserWithEmailAndPassword(address("first"), kPassword));
    // Creating the second account while the first is signed in switches to the second.
    const auto second = runAuth(auth->createUserWithEmailAndPassword(address("second"), kPassword));
    ASSERT_TRUE(first.value && second.value);
    EXPECT_NE(first.value->uid, second.value->uid);
    EXPECT_EQ(auth->currentUser(), second.value);

    StateRecorder recorder(*auth);
    ASSERT_TRUE(runAuth(auth->signInWithEmailAndPassword(address("first"), kPassword)).value);
    // Switching accounts goes straight from one signed-in state to the other, with no signed-out
    // state between.
    EXPECT_EQ(recorder.states(),
              (QList<AuthState>{signedIn(*second.value), signedIn(*first.value)}));
    EXPECT_FALSE(runAuth(auth->idToken()).error);
}

TEST_P(AuthConformance, CreationOnASecondaryAppLeavesTheDefaultAppsUserSignedIn)
{
    auto main = makeAuth(true);
    waitUntilSettled(*main);
    const auto admin = runAuth(main->createUserWithEmailAndPassword(address("admin"), kPassword));
    ASSERT_TRUE(admin.value);
    StateRecorder mainStates(*main);

    auto secondary = makeAuth(false);
    // The secondary app creates and signs in its own user; the default app's user must not change.
    const auto created =
        runAuth(secondary->createUserWithEmailAndPassword(address("employee"), "employee-1"));
    ASSERT_TRUE(created.value);
    EXPECT_EQ(secondary->currentUser(), created.value);
    ASSERT_TRUE(runAuth(secondary->signOut()).value);
    EXPECT_EQ(secondary->currentUser(), std::nullopt);
    secondary.reset();

    EXPECT_EQ(main->currentUser(), admin.value);
    // Leading pending states are skipped; after them, the default app reports only its admin and
    // nothing from the secondary app's activity.
    EXPECT_EQ(settled(mainStates.states()), QList<AuthState>{signedIn(*admin.value)});

    // Both apps stand on the same accounts.
    auto other = makeAuth(false);
    const auto employee =
        runAuth(other->signInWithEmailAndPassword(address("employee"), "employee-1"));
    ASSERT_TRUE(employee.value);
    EXPECT_EQ(employee.value->uid, created.value->uid);
    EXPECT_EQ(main->currentUser(), admin.value);
}

TEST_P(AuthConformance, TwoAppsKeepTheirOwnSignedInUsers)
{
    auto one = makeAuth(false);
    auto two = makeAuth(false);
    const auto a = runAuth(one->createUserWithEmailAndPassword(address("a"), kPassword));
    ASSERT_TRUE(a.value);
    // Clients sharing a folder share accounts but not who is signed in.
    EXPECT_EQ(two->currentUser(), std::nullopt);
    const auto b = runAuth(two->createUserWithEmailAndPassword(address("b"), kPassword));
    ASSERT_TRUE(b.value);
    EXPECT_EQ(one->currentUser(), a.value);
    ASSERT_TRUE(runAuth(one->signOut()).value);
    // Signing out one app leaves the other's user in place.
    EXPECT_EQ(two->currentUser(), b.value);
    // An account made on one app is known to the other at once.
    EXPECT_EQ(runAuth(one->createUserWithEmailAndPassword(address("b"), kPassword)).code(),
              AuthErrorCode::EmailAlreadyInUse);
}
