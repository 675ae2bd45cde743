#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zelvanor::testing {

// A shared database file and its write-ahead log as a crash, a damaged disk or a careless
// copy leaves them. Every case holds `kCrashedRows` rows in table `crash_rows`, marked as ours.
struct CrashedFiles
{
    const char *what;
    QByteArray database; // empty: laid as an empty file
    bool databaseMissing = false;
    QByteArray log;
    bool readable = false;         // whether every commit can still be read back
    const char *refusal = nullptr; // what the error says when it is not
};

inline constexpr int kCrashedRows = 300;

// Builds the cases in `workFolder` (which must exist).
QList<CrashedFiles> crashedDatabaseFiles(const QString &workFolder);

// Lays a case's files at `databaseFile` (and its "-wal" beside it).
void layCrashedFiles(const CrashedFiles &files, const QString &databaseFile);

// The file's and its log's bytes, to check that nothing touched them.
QByteArray fileAndLogBytes(const QString &databaseFile);

// The rows of `crash_rows`, read straight through SQLite; -1 when they cannot be read.
qint64 crashedRowsIn(const QString &databaseFile);

} // namespace zelvanor::testing
