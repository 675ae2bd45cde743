/*
 * Checks how the embedded accounts engine treats its database file on disk. A new file is stamped
 * with an application id, put in WAL mode and given a schema row, with every table prefixed.
 * Foreign files, unreadable crashed files and a schema above the engine's own are refused with an
 * Internal error and left byte for byte as they were. A file already set up by the document engine
 * is shared, not refused. Password hashes made with weaker limits are rewritten at the next
 * successful sign-in. Raw SQLite and libsodium calls prepare files and hashes the engine's
 * interface cannot produce.
 */
#include "tests/plugins/identity/conformance/auth_conformance.h"
#include "tests/plugins/identity/embedded/embedded_fixture.h"
#include "tests/support/crashed_database_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>
#include <sqlite3.h>

using namespace zelvanor::identity;
using namespace zelvanor::identity::testing;

namespace {

// Opens or creates the file and runs the statements, failing the test with SQLite's message when
// any of them fails. sqlite3_free accepts the null error left on success.
void runSql(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Joins the main file with its WAL and rollback journal, each read as empty when missing. The
// separators mean a companion file appearing, or bytes moving between files, still changes the
// result.
QByteArray allBytes(const QString &file)
{
    return fileBytes(file) + "|" + fileBytes(file + "-wal") + "|" + fileBytes(file + "-journal");
}

} // namespace

TEST(EmbeddedFile, ANewFileIsClaimedForZelvanor)
{
    EmbeddedFolder folder;
    auto auth = folder.make(false);
    ASSERT_TRUE(runAuth(auth->createUserWithEmailAndPassword("a@example.com", "secret-1")).value);
    auth.reset();
    const QString file = folder.databaseFile();
    EXPECT_EQ(countRows(file, "PRAGMA application_id"), 0x5A4C564E);
    EXPECT_EQ(
        countRows(file, "SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'wal'"), 1);
    // The schema row's value is 1. In the check after it, the underscore is escaped because a bare
    // one in LIKE matches any single character.
    EXPECT_EQ(countRows(file, "SELECT value FROM zelvanor_meta WHERE key = 'identity_schema'"), 1);
    // Every table of this engine carries its prefix.
    EXPECT_EQ(countRows(file,
                        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                        "name NOT LIKE 'identity\\_%' ESCAPE '\\' AND name <> 'zelvanor_meta'"),
              0);
}

TEST(EmbeddedFile, FilesOfOtherKindsAreRefusedUntouched)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> prepare;
    };
    // Three foreign files: plain text, a database with another application id and a table, and a
    // database with no id that already holds tables.
    const Case cases[] = {
        {"not sqlite",
         [](const QString &file) {
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(QByteArray("this is no database, just a text file\n").repeated(200));
         }},
        {"another application's id",
         [](const QString &file) {
             runSql(file, "PRAGMA application_id = 1234; CREATE TABLE notes(x);"
                          "INSERT INTO notes VALUES('keep me');");
         }},
        {"an unmarked database with tables",
         [](const QString &file) {
             runSql(file, "CREATE TABLE ledger(amount); INSERT INTO ledger VALUES(42);");
         }},
    };
    for (const auto &c : cases) {
        EmbeddedFolder folder;
        c.prepare(folder.databaseFile());
        // The snapshot is taken after preparing the file and before the engine opens it.
        const QByteArray before = allBytes(folder.databaseFile());
        {
            auto auth = folder.make(true);
            // Even a default app settles to nobody on a refused file, and both creating an account
            // and signing in fail with Internal.
            EXPECT_EQ(waitUntilSettled(*auth).user, std::nullopt) << c.name;
            const auto outcome =
                runAuth(auth->createUserWithEmailAndPassword("a@example.com", "secret-1"));
            EXPECT_EQ(outcome.code(), AuthErrorCode::Internal) << c.name;
            EXPECT_EQ(runAuth(auth->signInWithEmailAndPassword("a@example.com", "secret-1")).code(),
                      AuthErrorCode::Internal)
                << c.name;
        }
        // Unchanged bytes, including no WAL or journal appearing, show the engine refused without
        // writing.
        EXPECT_EQ(allBytes(folder.databaseFile()), before) << c.name;
    }
}

// The accounts engine opens the shared file the way the document engine does: a file whose
// every commit can be read back opens with all of them; any other is refused, and nothing
// writes to it or to its log.
TEST(EmbeddedFile, CrashedFilesOpenOnlyWhenEveryCommitCanBeRead)
{
    QTemporaryDir work;
    // Each case says whether its files are readable, what the refusal message must contain, and
    // how to lay the files out.
    for (const zelvanor::testing::CrashedFiles &c :
         zelvanor::testing::crashedDatabaseFiles(work.path())) {
        EmbeddedFolder folder;
        const QString file = folder.databaseFile();
        zelvanor::testing::layCrashedFiles(c, file);
        const QByteArray before = zelvanor::testing::fileAndLogBytes(file);
        {
            auto auth = folder.make(false);
            const auto created =
                runAuth(auth->createUserWithEmailAndPassword("a@example.com", "secret-1"));
            if (c.readable) {
                EXPECT_TRUE(created.value) << c.what;
            } else {
                ASSERT_EQ(created.code(), AuthErrorCode::Internal) << c.what;
                // The error text must name both the database path and the case's expected refusal.
                EXPECT_TRUE(QString::fromUtf8(created.error->what()).contains(file) &&
                            QString::fromUtf8(created.error->what()).contains(c.refusal))
                    << created.error->what();
                EXPECT_EQ(
                    runAuth(auth->signInWithEmailAndPassword("a@example.com", "secret-1")).code(),
                    AuthErrorCode::Internal)
                    << c.what;
            }
        }
        // A readable file keeps all the rows it already held after the new account is written. An
        // unreadable one keeps every byte of the file and its log.
        if (c.readable)
            EXPECT_EQ(zelvanor::testing::crashedRowsIn(file), zelvanor::testing::kCrashedRows)
                << c.what;
        else
            EXPECT_EQ(zelvanor::testing::fileAndLogBytes(file), before) << c.what;
    }
}

TEST(EmbeddedFile, AFileClaimedByTheDocumentEngineIsShared)
{
    EmbeddedFolder folder;
    const QString file = folder.databaseFile();
    // 1514952270 is 0x5A4C564E written in decimal, the same id a new file receives. The file
    // therefore looks already claimed and holds one document.
    runSql(file, "PRAGMA application_id = 1514952270;"
                 "CREATE TABLE zelvanor_meta(key TEXT PRIMARY KEY, value);"
                 "INSERT INTO zelvanor_meta VALUES('documents_schema', 3);"
                 "CREATE TABLE documents(path TEXT PRIMARY KEY, data BLOB);"
                 "INSERT INTO documents VALUES('users/x', x'00');");
    auto auth = folder.make(false);
    ASSERT_TRUE(runAuth(auth->createUserWithEmailAndPassword("a@example.com", "secret-1")).value);
    auth.reset();
    // The engine added its own schema row and accounts table beside the document engine's, leaving
    // that row and the document as they were.
    EXPECT_EQ(countRows(file, "SELECT value FROM zelvanor_meta WHERE key = 'documents_schema'"), 3);
    EXPECT_EQ(countRows(file, "SELECT value FROM zelvanor_meta WHERE key = 'identity_schema'"), 1);
    EXPECT_EQ(countRows(file, "SELECT count(*) FROM documents"), 1);
    EXPECT_EQ(countRows(file, "SELECT count(*) FROM identity_accounts"), 1);
}

TEST(EmbeddedFile, AccountsWrittenByANewerVersionAreRefused)
{
    EmbeddedFolder folder;
    const QString file = folder.databaseFile();
    // This schema number is above the 1 the engine writes itself, as checked in the first test, so
    // the file is unusable for accounts.
    runSql(file, "PRAGMA application_id = 1514952270;"
                 "CREATE TABLE zelvanor_meta(key TEXT PRIMARY KEY, value);"
                 "INSERT INTO zelvanor_meta VALUES('identity_schema', 99);");
    auto auth = folder.make(false);
    EXPECT_EQ(runAuth(auth->createUserWithEmailAndPassword("a@example.com", "secret-1")).code(),
              AuthErrorCode::Internal);
}

TEST(EmbeddedFile, AnOldHashIsReplacedAtTheNextSignIn)
{
    EmbeddedFolder folder;
    auto auth = folder.make(false);
    ASSERT_TRUE(runAuth(auth->createUserWithEmailAndPassword("a@example.com", "secret-1")).value);
    auth.reset();
    // A hash made with weaker limits, as an older build might have stored.
    char weak[crypto_pwhash_STRBYTES];
    // The 8 is the byte length of secret-1. The minimum limits give a hash string whose recorded
    // parameters differ from the engine's own.
    ASSERT_EQ(crypto_pwhash_str(weak, "secret-1", 8, crypto_pwhash_OPSLIMIT_MIN,
                                crypto_pwhash_MEMLIMIT_MIN),
              0);
    // The file holds one account, so the unfiltered update replaces exactly its hash.
    const QByteArray update =
        "UPDATE identity_accounts SET password_hash = '" + QByteArray(weak) + "'";
    runSql(folder.databaseFile(), update.constData());

    auth = folder.make(false);
    ASSERT_TRUE(runAuth(auth->signInWithEmailAndPassword("a@example.com", "secret-1")).value);
    auth.reset();
    // The stored string records its own memory and pass settings, so this pattern matches only a
    // hash made again with the engine's current ones.
    EXPECT_EQ(countRows(folder.databaseFile(), "SELECT count(*) FROM identity_accounts WHERE "
                                               "password_hash LIKE '$argon2id$v=19$m=65536,t=2,%'"),
              1);
    // A second sign-in proves the rewritten hash still checks the same password.
    auth = folder.make(false);
    EXPECT_TRUE(runAuth(auth->signInWithEmailAndPassword("a@example.com", "secret-1")).value);
}
