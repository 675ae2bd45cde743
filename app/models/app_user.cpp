/*
 * Converts a user's profile to and from its stored document map, and AppRole to and from its
 * stored name. Reading needs a known role text: appRoleFromString throws UnknownRoleError
 * otherwise, so a document with an unrecognised role fails to read as a whole. Writing stores the
 * role's name, the store id as null when absent, and the server's time for createdAt.
 */
#include "app/models/app_user.h"

#include "app/models/record_fields.h"

#include <array>

namespace zelvanor {

namespace {
// The roles tried in turn when parsing; a role that is not listed here can never be read back.
constexpr std::array kRoles{AppRole::admin, AppRole::manager, AppRole::employee};
}

QString appRoleName(AppRole role)
{
    switch (role) {
    case AppRole::admin:
        return QStringLiteral("admin");
    case AppRole::manager:
        return QStringLiteral("manager");
    case AppRole::employee:
        return QStringLiteral("employee");
    }
    return {};
}

AppRole appRoleFromString(const std::optional<QString> &text)
{
    if (text) {
        for (AppRole role : kRoles) {
            if (appRoleName(role) == *text)
                return role;
        }
    }
    // A missing field appears as the text null in the message, e.g. an absent role gives "Unknown
    // role: null".
    throw UnknownRoleError(("Unknown role: " + text.value_or(QStringLiteral("null"))).toStdString());
}

AppUser AppUser::fromDoc(const docdb::DocumentSnapshot &document)
{
    const docdb::Map &data = fields::requireData(document);
    AppUser user;
    user.id = document.id();
    user.username = fields::requiredText(data, QStringLiteral("username"));
    user.role = appRoleFromString(fields::requiredText(data, QStringLiteral("role")));
    user.storeId = fields::optionalText(data, QStringLiteral("storeId"));
    user.fullName = fields::text(data, QStringLiteral("fullName"));
    user.phone = fields::text(data, QStringLiteral("phone"));
    user.active = fields::boolean(data, QStringLiteral("active"), true);
    user.createdAt = fields::optionalTime(data, QStringLiteral("createdAt"));
    user.welcomedAt = fields::optionalTime(data, QStringLiteral("welcomedAt"));
    return user;
}

docdb::Map AppUser::toDoc(const QString &createdBy) const
{
    return {
        {QStringLiteral("username"), username},
        {QStringLiteral("role"), appRoleName(role)},
        {QStringLiteral("storeId"), fields::orNull(storeId)},
        {QStringLiteral("fullName"), fullName},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("active"), active},
        {QStringLiteral("createdAt"), docdb::Value::serverTimestamp()},
        {QStringLiteral("createdBy"), createdBy},
    };
}

} // namespace zelvanor
