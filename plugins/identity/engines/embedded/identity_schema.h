#pragma once

#include "plugins/identity/engines/embedded/sqlite_connection.h"

#include <QString>

#include <memory>

namespace zelvanor::identity::embedded {

// The mark every engine sharing the embedded file puts in its header ("ZLVN").
inline constexpr qint64 kZelvanorApplicationId = 0x5A4C564E;
inline constexpr qint64 kIdentitySchemaVersion = 1;

// Opens the shared file, claims it when it is new, and makes sure the identity tables exist.
// A file that is not SQLite or belongs to another application is refused untouched.
std::unique_ptr<SqliteConnection> openIdentityDatabase(const QString &path);

} // namespace zelvanor::identity::embedded
