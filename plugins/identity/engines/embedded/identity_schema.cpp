/*
 * Opens the shared database for the identity engine and prepares it inside one immediate
 * transaction. It reads the file's application id and object count, and refuses a file that is not
 * SQLite or belongs to another application. A new file is stamped with the id, the identity tables
 * are created if absent, and the schema version is recorded or checked. Each refusal throws
 * AuthError (Internal) before anything is written, and the open transaction rolls back as it
 * unwinds.
 */
#include "plugins/identity/engines/embedded/identity_schema.h"

#include "plugins/identity/auth.h"
#include "plugins/shared_file/shared_file.h"

#include <sqlite3.h>

namespace zelvanor::identity::embedded {

namespace {

// Every statement uses IF NOT EXISTS, so running it on a file that already holds the tables
// changes nothing. Sessions go with their account through the cascading foreign key, which works
// only because foreign_keys is switched on first.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS zelvanor_meta(key TEXT PRIMARY KEY, value);
CREATE TABLE IF NOT EXISTS identity_accounts(
    uid TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    disabled INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS identity_sessions(
    token_hash BLOB PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES identity_accounts(uid) ON DELETE CASCADE,
    created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS identity_sessions_by_uid ON identity_sessions(uid);
CREATE TABLE IF NOT EXISTS identity_sign_in_throttle(
    email TEXT PRIMARY KEY,
    failures INTEGER NOT NULL,
    lockouts INTEGER NOT NULL,
    locked_until INTEGER NOT NULL);
)sql";

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw AuthError(AuthErrorCode::Internal,
                    QStringLiteral("refusing the database %1: %2").arg(path, why));
}

struct FileMark
{
    qint64 applicationId = 0;
    qint64 objectCount = 0;
};

// Reads without writing; a file that is not SQLite fails here.
FileMark readMark(SqliteConnection &db, const QString &path)
{
    try {
        // One statement, so both come from the same state of a file another engine may be
        // setting up.
        FileMark mark;
        SqliteStatement read(db, "SELECT (SELECT application_id FROM pragma_application_id), "
                                 "(SELECT count(*) FROM sqlite_master)");
        if (read.step()) {
            mark.applicationId = read.integer(0);
            mark.objectCount = read.integer(1);
        }
        return mark;
    } catch (const AuthError &) {
        // The low byte of the extended code is the primary result code, so each SQLITE_NOTADB
        // variant is recognised; every other error is rethrown unchanged.
        if ((sqlite3_extended_errcode(db.handle()) & 0xFF) == SQLITE_NOTADB)
            refuse(path, QStringLiteral("it is not a SQLite database"));
        throw;
    }
}

void checkOwnership(const FileMark &mark, const QString &path)
{
    // Only a file with id 0 and no schema objects counts as new; any other file must already carry
    // sharedfile::kApplicationId.
    const bool isNew = mark.applicationId == 0 && mark.objectCount == 0;
    if (!isNew && mark.applicationId != sharedfile::kApplicationId)
        refuse(path, QStringLiteral("it belongs to another application"));
}

void checkSchemaVersion(SqliteConnection &db, const QString &path)
{
    SqliteStatement read(db, "SELECT value FROM zelvanor_meta WHERE key = 'identity_schema'");
    // No row yet: this is the first open of the file, so the current version is recorded.
    if (!read.step()) {
        SqliteStatement write(db,
                              "INSERT INTO zelvanor_meta(key, value) VALUES('identity_schema', ?)");
        write.bind(kIdentitySchemaVersion).run();
        return;
    }
    // A version older than or equal to this code's is accepted as it is; only a newer one is
    // refused.
    if (read.integer(0) > kIdentitySchemaVersion)
        refuse(path, QStringLiteral("its accounts were written by a newer version"));
}

} // namespace

std::unique_ptr<SqliteConnection> openIdentityDatabase(const QString &path)
{
    std::unique_ptr<SqliteConnection> db;
    try {
        db = std::make_unique<SqliteConnection>(sharedfile::openSharedFile(path));
    } catch (const sharedfile::SharedFileError &error) {
        throw AuthError(AuthErrorCode::Internal, error.message());
    }
    db->execute("PRAGMA foreign_keys=ON");

    // Another engine or process may be setting the file up at the same moment.
    SqliteTransaction transaction(*db);
    const FileMark mark = readMark(*db, path);
    checkOwnership(mark, path);
    // Reaching here with id 0 means checkOwnership found the file new, so this claims it.
    if (mark.applicationId == 0)
        db->execute("PRAGMA application_id = 1514952270");
    db->execute(kSchema);
    checkSchemaVersion(*db, path);
    transaction.commit();
    return db;
}

} // namespace zelvanor::identity::embedded
