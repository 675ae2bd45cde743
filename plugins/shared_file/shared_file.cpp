/*
 * Opens the SQLite file the embedded engines share, in a fixed order. First the header and log are
 * checked outside SQLite, looking again for a while. Then a handle is opened, and ownership plus
 * the caller's inspection are checked in a read-only transaction. Only after that are write-ahead
 * logging and full syncs switched on. Any failure throws SharedFileError: Refused for a damaged,
 * foreign or other application's file, Unavailable otherwise. The handle closes itself on any
 * throw until the caller takes it.
 */
#include "plugins/shared_file/shared_file.h"

#include "plugins/shared_file/file_header_check.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <thread>

namespace zelvanor::sharedfile {

namespace {

// Statements wait up to ten seconds on locks held by another engine before giving up as busy.
constexpr int kBusyTimeoutMs = 10000;

struct CloseHandle
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, CloseHandle>;

[[noreturn]] void refuse(const QString &file, const QString &why)
{
    throw SharedFileError(SharedFileError::Kind::Refused,
                          QStringLiteral("cannot use %1 as the database: %2").arg(file, why));
}

[[noreturn]] void unavailable(const QString &file, const QString &why)
{
    throw SharedFileError(SharedFileError::Kind::Unavailable,
                          QStringLiteral("cannot open the database file %1: %2").arg(file, why));
}

[[noreturn]] void failed(sqlite3 *db, const QString &file, int rc)
{
    // Handles report extended codes, so the low byte is the primary code. An extended CORRUPT
    // variant therefore still counts as damage and is refused.
    if ((rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT)
        refuse(file, QStringLiteral("it is not an SQLite database, or it is damaged"));
    // With no handle there is no connection message, so the code's generic text is used instead.
    unavailable(file, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

Handle openHandle(const QString &file)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        unavailable(file, QStringLiteral("its folder cannot be created"));
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    // The raw pointer is wrapped before rc is checked, so a handle returned along with an error is
    // still closed when failed throws.
    Handle db(raw);
    if (rc != SQLITE_OK)
        failed(db.get(), file, rc);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

void execute(sqlite3 *db, const QString &file, const char *sql)
{
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        failed(db, file, rc);
}

// Reads only: nothing may be written until the file is known to be ours, or new.
void checkOwnership(sqlite3 *db, const QString &file, const std::function<void(sqlite3 *)> &inspect)
{
    execute(db, file, "BEGIN");
    struct EndRead
    {
        sqlite3 *db;
        // Runs on every exit from checkOwnership, including a throw from inspect, so the read
        // transaction never stays open.
        ~EndRead() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
    } endRead{db};
    // One statement, so both come from the same state of a file another engine may be
    // setting up.
    sqlite3_stmt *raw = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT (SELECT application_id FROM pragma_application_id), "
                                "(SELECT count(*) FROM sqlite_master)",
                                -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> mark(raw, sqlite3_finalize);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(mark.get());
    if (rc != SQLITE_ROW)
        failed(db, file, rc);
    const qint64 applicationId = sqlite3_column_int64(mark.get(), 0);
    const qint64 objects = sqlite3_column_int64(mark.get(), 1);
    // A file is accepted if it carries this application's id, or as new with id 0 and no schema
    // objects. A file with id 0 and three tables is refused.
    if (applicationId != kApplicationId && (applicationId != 0 || objects != 0))
        refuse(file, QStringLiteral("it belongs to another application"));
    mark.reset();
    if (inspect)
        inspect(db);
}

// Switching a new file to WAL needs it to itself and SQLite does not wait for that, so an
// engine opening the file at the same moment makes this fail for a while: try again.
void enableWriteAheadLog(sqlite3 *db, const QString &file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        sqlite3_stmt *statement = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &statement, nullptr);
        QByteArray mode;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW)
                mode = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        // journal_mode answers with the mode in force. A row naming any other mode means the
        // switch has not happened yet, and it counts as busy below.
        if (mode == "wal")
            return;
        const bool busy =
            (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED || rc == SQLITE_ROW;
        // Other errors fail at once. Busy attempts are retried every 10 ms until ten seconds have
        // passed.
        if (!busy || std::chrono::steady_clock::now() > deadline)
            unavailable(file, QStringLiteral("it cannot be switched to write-ahead logging"));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

// The message is kept both as the what() text and as the original QString.
SharedFileError::SharedFileError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}

sqlite3 *openSharedFile(const QString &file, const std::function<void(sqlite3 *)> &inspect)
{
    // An unreadable file is reported as Unavailable. Every other header fault is Refused before
    // SQLite ever opens the file.
    if (const std::optional<FileFault> fault = lastingHeaderFault(file)) {
        if (fault->kind == FileFault::Kind::Unreadable)
            unavailable(file, fault->reason);
        refuse(file, fault->reason);
    }
    Handle db = openHandle(file);
    checkOwnership(db.get(), file, inspect);
    enableWriteAheadLog(db.get(), file);
    execute(db.get(), file, "PRAGMA synchronous = FULL");
    return db.release();
}

} // namespace zelvanor::sharedfile
