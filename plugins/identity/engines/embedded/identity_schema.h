#pragma once

#include "plugins/identity/engines/embedded/sqlite_connection.h"

#include <QString>

#include <memory>

namespace zelvanor::identity::embedded {

inline constexpr qint64 kIdentitySchemaVersion = 1;

// Opens the shared file, claims it when it is new, and makes sure the identity tables exist.
// A file that is damaged, not SQLite or another application's is refused untouched.
std::unique_ptr<SqliteConnection> openIdentityDatabase(const QString &path);

} // namespace zelvanor::identity::embedded
