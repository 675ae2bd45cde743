#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

struct sqlite3;

namespace zelvanor::sharedfile {

// The mark every engine sharing the embedded file puts in its header ("ZLVN").
inline constexpr qint64 kApplicationId = 0x5A4C564E;

// Why the shared file could not be opened. A refused file was left exactly as it was found.
class SharedFileError : public std::runtime_error
{
public:
    enum class Kind { Refused, Unavailable };
    SharedFileError(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// Opens the database file the embedded engines share, creating it (and its folder) when new,
// in write-ahead logging with full syncs. A file that is damaged, cut short, not SQLite or
// another application's is refused before anything writes to it; so is one `inspect` throws
// for: it runs, reading only, in the same snapshot as the ownership check. The caller owns
// the handle (sqlite3_close_v2), whose failures come as extended result codes.
sqlite3 *openSharedFile(const QString &file, const std::function<void(sqlite3 *)> &inspect = {});

} // namespace zelvanor::sharedfile
