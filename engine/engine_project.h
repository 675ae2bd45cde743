#pragma once

#include <QString>
#include <QStringList>

namespace zelvanor::engine {

// What the host hands the engine: relative paths under the data folder and the forwarded arguments.
struct EngineProject
{
    static EngineProject forDataFolder(const QString &dataFolder = QStringLiteral("data"));

    QString assetsPath;
    QString icuDataPath;
    QString applicationLibraryPath;
    QString entryPointName;
    QStringList arguments;

    // Relative paths are taken against the program's folder, not the current directory.
    static QString resolve(const QString &path, const QString &programFolder);
};

} // namespace zelvanor::engine
