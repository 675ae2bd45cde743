/*
 * Builds damaged copies of a SQLite database file and its write-ahead log, lays them down for a
 * test, and reads them back. crashedDatabaseFiles creates real databases through OpenFile in WAL
 * mode with automatic checkpoints off, adds the rows, and copies the file and log bytes while the
 * connection is still open. Each case is then made by cutting or dropping the copied file.
 * layCrashedFiles writes a case to disk, fileAndLogBytes snapshots both files so a test can check
 * they stayed unchanged, and crashedRowsIn counts the rows through SQLite directly.
 */
#include "tests/support/crashed_database_files.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace zelvanor::testing {

namespace {

constexpr int kPageSize = 4096;
// Text that each unreadable case expects its refusal to contain.
constexpr const char *kCutShort = "the file is damaged or cut short";
constexpr const char *kLostFile = "the file is missing or empty while its write-ahead log holds "
                                  "saved changes";

// Gives an empty array when the file cannot be opened, so a missing "-wal" reads the same as an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A failing ASSERT here returns only from this helper: the test is marked failed, but the caller
// keeps running.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(out.write(bytes), bytes.size());
}

// A connection kept open while its files are copied: closing it would checkpoint the log.
class OpenFile
{
public:
    // WAL mode with automatic checkpoints off keeps every commit in the "-wal" file until an
    // explicit checkpoint. The application_id marks the file.
    explicit OpenFile(const QString &path) : m_path(path)
    {
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &m_db), SQLITE_OK);
        run("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
            "PRAGMA application_id = 1514952270;");
    }
    ~OpenFile() { sqlite3_close(m_db); }
    // Each statement's SQLite error text is attached to the failed expectation, and the error
    // buffer is then freed.
    void run(const char *sql)
    {
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    // Adds 300 rows of 200-character strings in one transaction, about 60 KB. That spans well over
    // the ten 4096-byte pages the size checks below expect.
    void addRows()
    {
        run("BEGIN; CREATE TABLE crash_rows (x);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
            " INSERT INTO crash_rows SELECT printf('%0200d', i) FROM n; COMMIT;");
    }
    // Reads the bytes on disk now, with the connection still open, so no checkpoint has folded the
    // log into the file.
    QByteArray database() const { return readAll(m_path); }
    QByteArray log() const { return readAll(m_path + QStringLiteral("-wal")); }

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};

} // namespace

QList<CrashedFiles> crashedDatabaseFiles(const QString &workFolder)
{
    // Ties the header's row count to the 300 in the insert's recursive query.
    static_assert(kCrashedRows == 300, "the rows added above");
    QList<CrashedFiles> cases;
    {
        // Every commit still in the log; the file holds page 1 alone.
        OpenFile open(QDir(workFolder).filePath(QStringLiteral("in-log.sqlite")));
        // With no checkpoint, the rows exist only in the log, and the main file stays one page
        // long, as the next checks confirm.
        open.addRows();
        const QByteArray database = open.database();
        const QByteArray log = open.log();
        EXPECT_EQ(database.size(), kPageSize);
        EXPECT_GT(log.size(), 10 * kPageSize);
        // A file cut to 1500 or 40 bytes stays readable, because the log holds a whole copy of
        // page 1.
        cases.append(
            {"the first page cut short, whole in the log", database.left(1500), false, log, true});
        cases.append({"the header cut short, the page whole in the log", database.left(40), false,
                      log, true});
        // The same log beside an empty file, and beside no file, cannot be read back and must be
        // refused with kLostFile.
        cases.append(
            {"an empty file beside a log of commits", QByteArray(), false, log, false, kLostFile});
        cases.append(
            {"no file beside a log of commits", QByteArray(), true, log, false, kLostFile});
    }
    {
        // The rows checkpointed into the file, then one small commit in the log.
        OpenFile open(QDir(workFolder).filePath(QStringLiteral("checkpointed.sqlite")));
        // The TRUNCATE checkpoint moves the rows into the file and empties the log. The one-row
        // update then puts a single later commit back into the log.
        open.addRows();
        open.run("PRAGMA wal_checkpoint(TRUNCATE);"
                 "UPDATE crash_rows SET x = printf('%0200d', 0) WHERE rowid = 1;");
        const QByteArray database = open.database();
        const QByteArray log = open.log();
        EXPECT_GT(database.size(), 10 * kPageSize);
        EXPECT_GT(log.size(), 0);
        // Rounds half the file down to a page boundary. For example, 17 pages give 17 / 2 = 8
        // pages, which is 32768 bytes. Adding 1000 bytes then ends the cut inside the next page.
        const qsizetype half = database.size() / kPageSize / 2 * kPageSize;
        cases.append({"cut short at a page's end, the log holding a later commit",
                      database.left(half), false, log, false, kCutShort});
        cases.append({"cut short within a page, the log holding a later commit",
                      database.left(half + 1000), false, log, false, kCutShort});
    }
    // Each OpenFile closed at the end of its block, after its bytes had already been copied.
    return cases;
}

// Removing the file first means a case marked missing leaves no file behind. The log is always
// written, even when it is empty.
void layCrashedFiles(const CrashedFiles &files, const QString &databaseFile)
{
    QFile::remove(databaseFile);
    if (!files.databaseMissing)
        writeAll(databaseFile, files.database);
    writeAll(databaseFile + QStringLiteral("-wal"), files.log);
}

// The "file:" and "no file" prefixes tell a missing file apart from an empty one.
QByteArray fileAndLogBytes(const QString &databaseFile)
{
    const bool exists = QFile::exists(databaseFile);
    return (exists ? "file:" + readAll(databaseFile) : QByteArray("no file")) +
           "|log:" + readAll(databaseFile + QStringLiteral("-wal"));
}

// Opening read-write without SQLITE_OPEN_CREATE makes a missing file fail to open instead of being
// created. The count stays -1 if opening, preparing or stepping fails.
qint64 crashedRowsIn(const QString &databaseFile)
{
    sqlite3 *db = nullptr;
    qint64 rows = -1;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM crash_rows", -1, &count, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace zelvanor::testing
