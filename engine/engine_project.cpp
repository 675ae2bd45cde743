/*
 * Builds a project whose assets, ICU data and application library sit under one data folder, and
 * resolves relative paths against the program's folder.
 */
#include "engine/engine_project.h"

#include <QDir>
#include <QFileInfo>

namespace zelvanor::engine {

EngineProject EngineProject::forDataFolder(const QString &dataFolder)
{
    EngineProject project;
    project.assetsPath = dataFolder + QStringLiteral("/assets");
    project.icuDataPath = dataFolder + QStringLiteral("/icudtl.dat");
    project.applicationLibraryPath = dataFolder + QStringLiteral("/app.so");
    return project;
}

QString EngineProject::resolve(const QString &path, const QString &programFolder)
{
    // Absolute paths are returned unchanged.
    if (QFileInfo(path).isAbsolute())
        return path;
    return QDir(programFolder).filePath(path);
}

} // namespace zelvanor::engine
