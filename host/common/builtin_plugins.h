#pragma once

#include <QStringList>

namespace zelvanor::engine {
class Engine;
}

namespace zelvanor::host {

// The plug-ins' fixed names in registration order (kBuiltInPluginOrder).
QStringList builtInPluginOrder();

void registerBuiltInPlugins(engine::Engine &engine);

} // namespace zelvanor::host
