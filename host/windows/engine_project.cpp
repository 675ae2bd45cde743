/*
 * Builds the Win32 engine project, then exposes it as the engine's C description, which borrows
 * the project's strings.
 */
#include "host/windows/engine_project.h"

namespace zelvanor::host {

EngineProject EngineProject::ForDataFolder(const std::wstring &dataFolder)
{
    EngineProject project;
    // With L"data", this gives relative paths such as data\icudtl.dat.
    project.assetsPath = dataFolder + L"\\" + kZelvanorEngineAssetsFolder;
    project.icuDataPath = dataFolder + L"\\icudtl.dat";
    project.applicationLibraryPath = dataFolder + L"\\app.so";
    return project;
}

ZelvanorEngineProjectDesc DescribeEngineProject(const EngineProject &project,
                                                std::vector<const char *> &argumentPointers)
{
    // Cleared first, so a reused vector does not keep pointers from an earlier call. The vector
    // must not change again while the description is in use.
    argumentPointers.clear();
    for (const std::string &argument : project.entryPointArguments)
        argumentPointers.push_back(argument.c_str());
    // The argument count comes from the pointers just collected. Two arguments give 2 and a
    // pointer to two entries.
    return {project.assetsPath.c_str(),
            project.icuDataPath.c_str(),
            project.applicationLibraryPath.c_str(),
            project.entryPointName.c_str(),
            int(argumentPointers.size()),
            argumentPointers.data()};
}

} // namespace zelvanor::host
