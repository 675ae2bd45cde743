#pragma once

#include "app/models/record_fields.h"
#include "plugins/document_db/snapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zelvanor {

enum class AppRole { admin, manager, employee };

// The stored name of a role.
QString appRoleName(AppRole role);

// A read failure of its own kind, so callers can tell a bad role text from other bad data.
class UnknownRoleError : public fields::RecordReadError
{
public:
    using fields::RecordReadError::RecordReadError;
};

// Throws UnknownRoleError "Unknown role: <text>" for any text that names no role.
AppRole appRoleFromString(const std::optional<QString> &text);

// A user's profile: a document of `users` (and, for an employee, of his shop's `employees`),
// whose id is the user id of the sign-in identity.
struct AppUser
{
    QString id;
    QString username;
    AppRole role = AppRole::employee;
    std::optional<QString> storeId; // none for the administrator
    QString fullName;
    QString phone; // as typed when the account was created
    bool active = true;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> welcomedAt; // when the first-login welcome was consumed

    static AppUser fromDoc(const docdb::DocumentSnapshot &document);
    // Every key but welcomedAt, with createdAt as the server's time.
    docdb::Map toDoc(const QString &createdBy) const;

    bool operator==(const AppUser &) const = default;
};

} // namespace zelvanor
