/*
 * Registers the four built-in plug-ins with the Win32 engine. Each name is paired with a loaded
 * entry point. A compile-time check holds this list to the order both hosts share.
 */
#include "host/windows/builtin_plugins.h"

#include "host/common/host_logic.h"
#include "host/windows/engine_library.h"

#include <iterator>
#include <string>

namespace zelvanor::host {

namespace {

struct BuiltInPlugin
{
    std::string_view name;
    // A pointer to the matching function-pointer member of EngineLibrary, read from the loaded
    // table at call time.
    decltype(&EngineLibrary::documentDbPluginRegister) registerWithRegistrar;
};

constexpr BuiltInPlugin kPlugins[] = {
    {"document_db", &EngineLibrary::documentDbPluginRegister},
    {"identity", &EngineLibrary::identityPluginRegister},
    {"backend_core", &EngineLibrary::backendCorePluginRegister},
    {"url_opener", &EngineLibrary::urlOpenerPluginRegister},
};

constexpr bool followsTheSharedOrder()
{
    for (std::size_t i = 0; i < kBuiltInPluginOrder.size(); ++i) {
        if (kBuiltInPluginOrder[i] != kPlugins[i].name)
            return false;
    }
    // Equal names in order and equal lengths are both needed. This catches a reordered entry as
    // well as an extra one.
    return std::size(kPlugins) == kBuiltInPluginOrder.size();
}
static_assert(followsTheSharedOrder(), "the Win32 host registers in the order both hosts share");

} // namespace

void RegisterBuiltInPlugins(ZelvanorEngineRef engine)
{
    for (const BuiltInPlugin &plugin : kPlugins) {
        // Copied into a std::string, because a string_view does not promise the terminator that
        // c_str gives.
        const std::string name(plugin.name);
        (Engine().*
         plugin.registerWithRegistrar)(Engine().engineGetRegistrarForPlugin(engine, name.c_str()));
    }
}

} // namespace zelvanor::host
