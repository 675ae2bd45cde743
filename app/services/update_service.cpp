/*
 * Compares the version published in app_config/version with the one running. checkForUpdate finds
 * the default backend app and hands readPublished the document, the running version and isNewer.
 * readPublished reads the record once and fills an UpdateInfo. Versions are split at dots, and the
 * parts are compared as numbers through versionParts and versionPart.
 */
#include "app/services/update_service.h"

#include "app/app_services.h"
#include "app/models/record_fields.h"
#include "plugins/backend_core/backend.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace zelvanor {

namespace {

qint64 versionPart(const QString &part)
{
    // Only an optional leading sign followed by ASCII digits counts. An empty part, a lone sign or
    // any other character gives 0, as does a value too large for toLongLong: "3rc" → 0, "-2" → -2.
    qsizetype digitsFrom = 0;
    if (part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
        digitsFrom = 1;
    if (part.size() == digitsFrom)
        return 0;
    for (qsizetype i = digitsFrom; i < part.size(); ++i) {
        if (part[i] < QLatin1Char('0') || part[i] > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qint64 value = part.toLongLong(&ok);
    return ok ? value : 0;
}

QList<qint64> versionParts(const QString &version)
{
    QList<qint64> parts;
    // split keeps empty parts, so "1..2" becomes [1, 0, 2].
    for (const QString &part : version.split(QLatin1Char('.')))
        parts.append(versionPart(part));
    return parts;
}

QCoro::Task<UpdateInfo> readPublished(docdb::DocumentReference record, QString running,
                                      bool (*isNewer)(const QString &, const QString &))
{
    const docdb::DocumentSnapshot published = co_await record.get();
    UpdateInfo info;
    // Defaulting to the running version makes a missing record compare equal, so hasUpdate is
    // false.
    info.latestVersion = running;
    if (published.exists) {
        info.latestVersion =
            fields::optionalText(published.data, QStringLiteral("latestVersion")).value_or(running);
        info.downloadUrl = fields::text(published.data, QStringLiteral("downloadUrl"));
    }
    info.hasUpdate = isNewer(info.latestVersion, running);
    co_return info;
}

} // namespace

QString UpdateService::runningVersion()
{
    // Only the text before the first '+' is kept; a version without '+' is returned whole.
    return QCoreApplication::applicationVersion().section(QLatin1Char('+'), 0, 0);
}

bool UpdateService::isNewer(const QString &candidate, const QString &running)
{
    const QList<qint64> a = versionParts(candidate);
    const QList<qint64> b = versionParts(running);
    // Missing trailing parts count as 0, so "1.0" equals "1.0.0". The first differing part
    // decides: "1.10" against "1.9" is newer because 10 > 9.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

QCoro::Task<UpdateInfo> UpdateService::checkForUpdate() const
{
    backend::BackendApp *app = AppServices::backend().defaultApp();
    // This is thrown before any task is created, so the caller sees it at the call itself.
    if (!app)
        throw std::logic_error("the default backend app is not initialised");
    return readPublished(app->database().document(QStringLiteral("app_config/version")),
                         runningVersion(), &UpdateService::isNewer);
}

} // namespace zelvanor
