#pragma once

#include "engine/windows/engine_api.h"

#include <string>
#include <vector>

namespace zelvanor::host {

// What the host hands the engine: relative paths under the data folder, left for the engine to
// resolve, and the entry point's arguments.
struct EngineProject
{
    static EngineProject ForDataFolder(const std::wstring &dataFolder);

    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring applicationLibraryPath;
    std::string entryPointName;
    std::vector<std::string> entryPointArguments;
};

// The engine's view of a project; it points into `project` and `argumentPointers`, which must
// outlive the creation call.
ZelvanorEngineProjectDesc DescribeEngineProject(const EngineProject &project,
                                                std::vector<const char *> &argumentPointers);

} // namespace zelvanor::host
