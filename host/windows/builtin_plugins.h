#pragma once

#include "engine/windows/engine_api.h"

namespace zelvanor::host {

// Hands each plug-in the registrar of its fixed name, in the order both hosts share.
void RegisterBuiltInPlugins(ZelvanorEngineRef engine);

} // namespace zelvanor::host
