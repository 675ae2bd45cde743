#pragma once

#include <QString>

#include <optional>

namespace zelvanor::sharedfile {

// Why a database file cannot be used, found by reading it (and its write-ahead log) before
// SQLite ever opens it, so that SQLite never writes to a file it would damage further.
struct FileFault
{
    enum class Kind {
        Unreadable, // the file system would not let it be read
        Unusable,   // foreign, damaged or cut short: to be left exactly as it is
    };
    Kind kind;
    QString reason;
};

// The fault of `file` as it is now, if any. A missing or empty file without logged commits
// has none: it becomes a new database.
std::optional<FileFault> headerFault(const QString &file);

// The same, looked at again for a while: read outside SQLite's locks, a file another engine
// is half-way through setting up can look damaged for a moment.
std::optional<FileFault> lastingHeaderFault(const QString &file);

} // namespace zelvanor::sharedfile
