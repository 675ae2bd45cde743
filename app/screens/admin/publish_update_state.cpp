/*
 * Holds the publish dialog's rules with no widgets or database: the starting fields, the blank
 * check, the record to write and the toast text. The dialog adds only two flags, loading and busy.
 */
#include "app/screens/admin/publish_update_state.h"

#include "app/models/record_fields.h"

namespace zelvanor {

PublishUpdateState::Fields PublishUpdateState::fieldsFrom(const std::optional<docdb::Map> &record,
                                                          const QString &defaultDownloadUrl)
{
    // No record gives an empty version and the default address. A record without downloadUrl also
    // falls back to the default, while a missing version stays empty.
    if (!record)
        return {QString(), defaultDownloadUrl};
    return {
        fields::optionalText(*record, QStringLiteral("latestVersion")).value_or(QString()),
        fields::optionalText(*record, QStringLiteral("downloadUrl")).value_or(defaultDownloadUrl)};
}

std::optional<QString> PublishUpdateState::validateField(const QString &text)
{
    // Whitespace alone counts as blank: "  " is refused.
    if (text.trimmed().isEmpty())
        return QStringLiteral("مطلوب");
    return std::nullopt;
}

docdb::Map PublishUpdateState::recordToWrite(const QString &version, const QString &downloadUrl)
{
    docdb::Map record;
    record.insert(QStringLiteral("latestVersion"), version.trimmed());
    record.insert(QStringLiteral("downloadUrl"), downloadUrl.trimmed());
    record.insert(QStringLiteral("publishedAt"), docdb::Value::serverTimestamp());
    return record;
}

QString PublishUpdateState::publishedToast(const QString &version)
{
    // Trims like recordToWrite, so the toast names the version exactly as stored.
    return QStringLiteral("تم نشر التحديث — نسخة ") + version.trimmed();
}

} // namespace zelvanor
