/*
 * Builds each app's identity options and the service URLs they lead to. forApp reads the app's key
 * and the emulator variable, and gives a session file path only to the default app. The two URL
 * methods then pick the production host or the emulator and add the key through withKey.
 */
#include "plugins/identity/engines/firebase/firebase_auth_options.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace zelvanor::identity::firebase {

namespace {

QString withKey(const QString &url, const QString &apiKey)
{
    QUrl u(url);
    // This fresh query replaces whatever query u had. The bases passed here carry none, so the key
    // ends up as the only item.
    QUrlQuery query;
    // The emulator takes any key; production needs the project's.
    query.addQueryItem(QStringLiteral("key"), apiKey.isEmpty() ? QStringLiteral("emulator") : apiKey);
    u.setQuery(query);
    return u.toString(QUrl::FullyEncoded);
}

} // namespace

FirebaseAuthOptions FirebaseAuthOptions::forApp(const backend::AppConfig &config)
{
    FirebaseAuthOptions options;
    options.apiKey = config.options.apiKey;
    options.emulatorHost = qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST");
    if (config.isDefaultApp) {
        QString project = config.options.projectId;
        // Every character outside letters, digits, '_' and '-' becomes '_'. A project "my.app/x"
        // gives hosted-session-my_app_x.json, so the name cannot reach outside the config folder.
        project.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
        options.sessionFile =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                .filePath(QStringLiteral("hosted-session-%1.json").arg(project));
    }
    return options;
}

QString FirebaseAuthOptions::identityToolkitUrl(const QString &method) const
{
    const QString base = emulatorHost.isEmpty()
                             ? QStringLiteral("https://identitytoolkit.googleapis.com/v1/")
                             : QStringLiteral("http://%1/identitytoolkit.googleapis.com/v1/")
                                   .arg(emulatorHost);
    return withKey(base + method, apiKey);
}

QString FirebaseAuthOptions::secureTokenUrl() const
{
    const QString base =
        emulatorHost.isEmpty()
            ? QStringLiteral("https://securetoken.googleapis.com/v1/token")
            : QStringLiteral("http://%1/securetoken.googleapis.com/v1/token").arg(emulatorHost);
    return withKey(base, apiKey);
}

} // namespace zelvanor::identity::firebase
