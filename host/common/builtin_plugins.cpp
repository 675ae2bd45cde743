/*
 * Keeps the built-in plug-ins and their registration functions in one table. A compile-time check
 * makes the table match kBuiltInPluginOrder, and registration runs through the table in that
 * order.
 */
#include "host/common/builtin_plugins.h"

#include "engine/engine.h"
#include "host/common/host_logic.h"
#include "plugins/backend_core/backend.h"
#include "plugins/backend_core/backend_core_plugin.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/document_db/document_db_plugin.h"
#include "plugins/identity/auth_factory.h"
#include "plugins/identity/identity_plugin.h"
#include "plugins/url_opener/url_opener.h"
#include "plugins/url_opener/url_opener_plugin.h"

namespace zelvanor::host {

namespace {

struct BuiltInPlugin
{
    const char *name;
    void (*registerPlugin)(engine::PluginRegistrar &);
};

constexpr BuiltInPlugin kPlugins[] = {
    {docdb::kPluginName, docdb::registerDocumentDbPlugin},
    {identity::kPluginName, identity::registerIdentityPlugin},
    {backend::kPluginName, backend::registerBackendCorePlugin},
    {urlopener::kPluginName, urlopener::registerUrlOpenerPlugin},
};

// Names are compared position by position over the shared list, and then the lengths must be
// equal, so a missing, extra or reordered entry fails the static_assert below.
constexpr bool followsTheSharedOrder()
{
    for (std::size_t i = 0; i < kBuiltInPluginOrder.size(); ++i) {
        if (kBuiltInPluginOrder[i] != std::string_view(kPlugins[i].name))
            return false;
    }
    return std::size(kPlugins) == kBuiltInPluginOrder.size();
}
static_assert(followsTheSharedOrder(), "the Linux host registers in the order both hosts share");

} // namespace

QStringList builtInPluginOrder()
{
    QStringList names;
    for (const auto &plugin : kPlugins)
        names.append(QString::fromLatin1(plugin.name));
    return names;
}

void registerBuiltInPlugins(engine::Engine &engine)
{
    // Each plug-in gets the registrar for its own name. For plug-ins that set a service, this
    // order becomes the order of registeredPlugins().
    for (const auto &plugin : kPlugins)
        plugin.registerPlugin(engine.registrarForPlugin(QString::fromLatin1(plugin.name)));
}

} // namespace zelvanor::host
