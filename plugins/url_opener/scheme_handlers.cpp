/*
 * Decides whether the freedesktop setup names any handler for a URL scheme, by looking for the
 * type x-scheme-handler/<scheme>. It searches mimeapps.list files, then in each application folder
 * the mimeinfo.cache and every .desktop file's MimeType. The first file that lists the type
 * answers true. systemHasSchemeHandler supplies the standard config and application folders, while
 * xdgHasSchemeHandler takes them as arguments.
 */
#include "plugins/url_opener/scheme_handlers.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace zelvanor::urlopener {

namespace {

// Does an ini-like file list `mime` as a key of one of `groups` (or, for a .desktop file, in
// its MimeType value)? Parsed by hand: QSettings mangles ";"-separated values and "/" keys.
bool fileNames(const QString &path, const QString &mime, const QStringList &groups,
               bool desktopEntry)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The text between '[' and ']' names the group. Lines before any header belong to an
            // empty group, which no caller lists, so they are skipped.
            group = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', or starting with it, carry no key and are skipped.
        if (eq <= 0 || !groups.contains(group))
            continue;
        // An association counts only with at least one application: "x-scheme-handler/foo=;"
        // splits into nothing and does not count.
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (desktopEntry) {
            if (key == QLatin1String("MimeType")
                && value.split(QLatin1Char(';'), Qt::SkipEmptyParts).contains(mime))
                return true;
        } else if (key == mime && !value.split(QLatin1Char(';'), Qt::SkipEmptyParts).isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool xdgHasSchemeHandler(const QString &scheme, const QStringList &configDirs,
                         const QStringList &applicationDirs)
{
    if (scheme.isEmpty())
        return false;
    // Lower-cased, so "HTTPS" looks up x-scheme-handler/https.
    const QString mime = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    const QStringList associations = {QStringLiteral("Default Applications"),
                                      QStringLiteral("Added Associations")};
    // mimeapps.list is searched in the config folders first, then in the application folders.
    for (const QString &dir : configDirs + applicationDirs) {
        if (fileNames(dir + QStringLiteral("/mimeapps.list"), mime, associations, false))
            return true;
    }
    for (const QString &dir : applicationDirs) {
        if (fileNames(dir + QStringLiteral("/mimeinfo.cache"), mime,
                      {QStringLiteral("MIME Cache")}, false))
            return true;
        const QDir applications(dir);
        for (const QString &name :
             applications.entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
            if (fileNames(applications.filePath(name), mime, {QStringLiteral("Desktop Entry")},
                          true))
                return true;
        }
    }
    return false;
}

bool systemHasSchemeHandler(const QString &scheme)
{
    return xdgHasSchemeHandler(
        scheme, QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation),
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}

} // namespace zelvanor::urlopener
