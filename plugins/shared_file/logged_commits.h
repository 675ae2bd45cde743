#pragma once

#include <QSet>
#include <QString>

namespace zelvanor::sharedfile {

// What a write-ahead log holds for its database, counting only frames of whole commits that
// SQLite itself would replay (matching salts and checksums).
struct LoggedCommits
{
    quint32 pageSize = 0;      // 0 when the log has no usable header
    quint32 databasePages = 0; // the database's size after the last commit; 0 without one
    QSet<quint32> pages;       // the pages the committed frames hold whole

    bool holdsCommits() const { return databasePages > 0; }
};

// Reads `logFile` without locking it; a missing, empty or foreign log holds no commits.
LoggedCommits readLoggedCommits(const QString &logFile);

} // namespace zelvanor::sharedfile
