#pragma once

#include <QCoro/QCoroTask>
#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <functional>

namespace zelvanor::backend {

// The seven deployment values of the backend project, plus where the embedded engines keep
// their file. An empty project id selects the embedded engines.
struct BackendOptions
{
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;
    QString measurementId;
    QString dataDir; // embedded engines only; empty: the user's data location

    bool usesEmbeddedEngines() const { return projectId.isEmpty(); }
};

// What an engine factory gets for one backend app.
struct AppConfig
{
    QString appName;
    bool isDefaultApp = false;
    BackendOptions options;
    // The app's signed-in user's ID token, for engines that authenticate their requests.
    std::function<QCoro::Task<QString>()> idToken;
};

inline constexpr const char *kDefaultAppName = "[DEFAULT]";

// The one file the embedded engines (documents and identities) share.
inline QString embeddedDatabaseFile(const BackendOptions &options)
{
    const QString folder = options.dataDir.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : options.dataDir;
    return QDir(folder).filePath(QStringLiteral("zelvanor.sqlite"));
}

} // namespace zelvanor::backend
