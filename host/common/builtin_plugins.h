#pragma once

#include <QStringList>

namespace zelvanor::engine {
class Engine;
}

namespace zelvanor::host {

// The plug-ins' fixed names in registration order: the backend core builds on the first two.
QStringList builtInPluginOrder();

void registerBuiltInPlugins(engine::Engine &engine);

} // namespace zelvanor::host
