/*
 * Covers the embedded engine's remembered sign-in and what it stores. A default app remembers its
 * user through a session file in the config folder and a row in the database. It restores that
 * user on restart without first reporting nobody, and forgets both on sign-out, even while a
 * restore is still running. Secondary apps remember no one, and two data folders never see each
 * other's session. Further tests check that neither file holds the password or session token in
 * readable form, and check the shape of user ids, addresses and id tokens.
 */
#include "tests/plugins/identity/conformance/auth_conformance.h"
#include "tests/plugins/identity/embedded/embedded_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace zelvanor::identity;
using namespace zelvanor::identity::testing;

namespace {

const QString kEmail = QStringLiteral("owner@example.com");
const QString kPassword = QStringLiteral("Xq7-unmistakable-pass");

// Creating an account signs it in, so on a default app this leaves one remembered session. Waiting
// first lets the start-up restore finish before the account is made. On failure the test is marked
// failed and an empty User is returned.
User createSignedIn(EmbeddedFolder &folder)
{
    auto auth = folder.make(true);
    waitUntilSettled(*auth);
    const auto created = runAuth(auth->createUserWithEmailAndPassword(kEmail, kPassword));
    EXPECT_TRUE(created.value);
    return created.value.value_or(User{});
}

// The states a freshly started default app reports until it settles.
QList<AuthState> statesOfARestart(EmbeddedFolder &folder)
{
    auto auth = folder.make(true);
    // Attached before settling, so the pending state reported at start is recorded too.
    StateRecorder recorder(*auth);
    waitUntilSettled(*auth);
    return recorder.states();
}

} // namespace

TEST(EmbeddedSession, ARestartRestoresTheRememberedUserWithoutPassingThroughNobody)
{
    EmbeddedFolder folder;
    const User user = createSignedIn(folder);

    // Two restarts in a row check that a restore does not use up the session.
    for (int restart = 0; restart < 2; ++restart) {
        // Pending with nobody, then settled with the user, and never a settled nobody in between.
        const QList<AuthState> expected = {AuthState{true, std::nullopt}, AuthState{false, user}};
        EXPECT_EQ(statesOfARestart(folder), expected) << "restart " << restart;
    }
}

TEST(EmbeddedSession, SignOutForgetsTheUserFileAndRow)
{
    EmbeddedFolder folder;
    createSignedIn(folder);
    // The session is kept in two places, a file in the config folder and a row in the database,
    // and sign-out must clear both.
    ASSERT_EQ(folder.sessionFiles().size(), 1);
    EXPECT_EQ(countRows(folder.databaseFile(), "SELECT count(*) FROM identity_sessions"), 1);
    {
        auto auth = folder.make(true);
        ASSERT_TRUE(waitUntilSettled(*auth).user);
        ASSERT_TRUE(runAuth(auth->signOut()).value);
    }
    EXPECT_TRUE(folder.sessionFiles().isEmpty());
    EXPECT_EQ(countRows(folder.databaseFile(), "SELECT count(*) FROM identity_sessions"), 0);
    EXPECT_EQ(statesOfARestart(folder),
              (QList<AuthState>{AuthState{true, std::nullopt}, AuthState{false, std::nullopt}}));
}

TEST(EmbeddedSession, SignOutWhileTheRestoreRunsWins)
{
    EmbeddedFolder folder;
    createSignedIn(folder);
    {
        auto auth = folder.make(true);
        // Sign-out is issued while the restore is still pending; the recorder shows the restore
        // never reports the user afterwards.
        ASSERT_TRUE(auth->currentState().pending);
        StateRecorder recorder(*auth);
        ASSERT_TRUE(runAuth(auth->signOut()).value);
        EXPECT_EQ(recorder.states(), (QList<AuthState>{AuthState{true, std::nullopt},
                                                       AuthState{false, std::nullopt}}));
    }
    // The sign-out lasts across a restart.
    EXPECT_EQ(statesOfARestart(folder).last(), (AuthState{false, std::nullopt}));
}

TEST(EmbeddedSession, SecondaryAppsRememberNobody)
{
    EmbeddedFolder folder;
    {
        auto secondary = folder.make(false);
        // A secondary app starts settled, with no pending restore.
        EXPECT_EQ(secondary->currentState(), (AuthState{false, std::nullopt}));
        ASSERT_TRUE(runAuth(secondary->createUserWithEmailAndPassword(kEmail, kPassword)).value);
    }
    EXPECT_TRUE(folder.sessionFiles().isEmpty());
    EXPECT_EQ(countRows(folder.databaseFile(), "SELECT count(*) FROM identity_sessions"), 0);
    EXPECT_EQ(folder.make(false)->currentState(), (AuthState{false, std::nullopt}));
    EXPECT_EQ(statesOfARestart(folder).last(), (AuthState{false, std::nullopt}));
}

TEST(EmbeddedSession, TwoDataFoldersNeverShareARememberedUser)
{
    EmbeddedFolder first;
    createSignedIn(first);
    // Same config folder, another database file.
    EmbeddedFolder second;
    // Uses the second folder's database with the first folder's config folder, so only the
    // database tells the two sessions apart.
    auto options = second.options(true);
    options.configFolder = first.configFolder();
    auto other = std::make_shared<embedded::EmbeddedAuth>(options);
    // The other engine neither restores the first folder's user nor removes its session file, and
    // the first folder still restores its user.
    EXPECT_EQ(waitUntilSettled(*other).user, std::nullopt);
    EXPECT_EQ(first.sessionFiles().size(), 1);
    EXPECT_TRUE(statesOfARestart(first).last().user);
}

TEST(EmbeddedSession, NeitherFileHoldsThePasswordOrTheTokenInTheClear)
{
    EmbeddedFolder folder;
    const User user = createSignedIn(folder);
    {
        // Signed in again by password, so the hash is read and checked too.
        auto auth = folder.make(true);
        waitUntilSettled(*auth);
        ASSERT_TRUE(runAuth(auth->signInWithEmailAndPassword(kEmail, kPassword)).value);
    }
    const QStringList sessions = folder.sessionFiles();
    ASSERT_EQ(sessions.size(), 1);
    // The session file holds a token of at least 32 bytes; the trimmed text is what the database
    // files must not contain.
    const QByteArray token = fileBytes(sessions.first()).trimmed();
    ASSERT_GE(token.size(), 32);
    // Read and write for the owner only.
    EXPECT_EQ(QFileInfo(sessions.first()).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // Read while a connection still holds the WAL open, then after it is closed.
    auto open = folder.make(false);
    ASSERT_TRUE(runAuth(open->signInWithEmailAndPassword(kEmail, kPassword)).value);
    const QString db = folder.databaseFile();
    // The shared-memory file is read only while the connection is open; the main file and WAL are
    // read again after closing.
    QByteArray stored = fileBytes(db) + fileBytes(db + "-wal") + fileBytes(db + "-shm");
    open.reset();
    stored += fileBytes(db) + fileBytes(db + "-wal");
    // Finding the uid shows the search reaches the stored rows, so the absences below mean
    // something.
    ASSERT_TRUE(stored.contains(user.uid.toLatin1()));
    EXPECT_TRUE(stored.contains("$argon2id$"));
    EXPECT_FALSE(stored.contains(kPassword.toUtf8()));
    EXPECT_FALSE(stored.contains(token));
    // The token is also looked for as raw bytes, reading its text as hex.
    EXPECT_FALSE(stored.contains(QByteArray::fromHex(token)));
    EXPECT_FALSE(token.contains(kPassword.toUtf8()));
}

TEST(EmbeddedSession, UserIdsAreTwentyEightRandomLettersAndDigits)
{
    EmbeddedFolder folder;
    auto auth = folder.make(false);
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{28}$"));
    QSet<QString> ids;
    for (int i = 0; i < 3; ++i) {
        const auto user = runAuth(auth->createUserWithEmailAndPassword(
            QStringLiteral("user%1@example.com").arg(i), kPassword));
        ASSERT_TRUE(user.value);
        EXPECT_TRUE(shape.match(user.value->uid).hasMatch()) << user.value->uid.toStdString();
        ids.insert(user.value->uid);
    }
    // Three accounts gave three distinct ids.
    EXPECT_EQ(ids.size(), 3);
}

TEST(EmbeddedSession, AddressesAreTrimmedAndLowerCased)
{
    EmbeddedFolder folder;
    auto auth = folder.make(false);
    const auto created = runAuth(auth->createUserWithEmailAndPassword(
        QStringLiteral("  Mixed.Case@Example.COM \t"), kPassword));
    ASSERT_TRUE(created.value);
    // Surrounding spaces and tabs are dropped and every letter is lower-cased.
    EXPECT_EQ(created.value->email, "mixed.case@example.com");
    const auto signedIn = runAuth(
        auth->signInWithEmailAndPassword(QStringLiteral(" MIXED.case@example.com "), kPassword));
    ASSERT_TRUE(signedIn.value);
    EXPECT_EQ(signedIn.value->uid, created.value->uid);
}

TEST(EmbeddedSession, IdTokenIsAnOpaqueMarkerOfTheSignedInUser)
{
    EmbeddedFolder folder;
    auto auth = folder.make(false);
    // With no user signed in, the token is an empty string.
    EXPECT_EQ(runAuth(auth->idToken()).value, QString());
    const auto created = runAuth(auth->createUserWithEmailAndPassword(kEmail, kPassword));
    ASSERT_TRUE(created.value);
    const auto token = runAuth(auth->idToken(true)).value.value_or(QString());
    EXPECT_TRUE(token.contains(created.value->uid));
    EXPECT_FALSE(token.contains(kPassword));
}
