/*
 * Loads the engine and plug-in libraries and fills one table of their entry points. The table is
 * filled in a local copy and published to `s_library` only when every library and symbol resolved.
 * Any failure leaves `Engine()` with all null pointers. The libraries are never freed, so every
 * resolved pointer stays valid for the life of the process.
 */
#include "host/windows/engine_library.h"

namespace zelvanor::host {

namespace {

EngineLibrary s_library;

HMODULE loadFromProgramFolder(const wchar_t *name)
{
    // Searches only the program's own folder and System32. The current directory and PATH are
    // never searched.
    return LoadLibraryExW(name, nullptr,
                          LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template<typename Function> bool resolve(HMODULE library, const char *symbol, Function &slot)
{
    // The cast goes through void*, because GetProcAddress returns a generic function pointer. A
    // missing symbol leaves the slot null and gives false.
    slot = reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, symbol)));
    return slot != nullptr;
}

bool loadEngine(EngineLibrary &table)
{
    HMODULE engine = loadFromProgramFolder(L"zelvanor_engine.dll");
    // The && chain stops at the first missing library or symbol, so later slots stay null.
    return engine && resolve(engine, "ZelvanorViewControllerCreate", table.viewControllerCreate) &&
           resolve(engine, "ZelvanorViewControllerDestroy", table.viewControllerDestroy) &&
           resolve(engine, "ZelvanorViewControllerGetEngine", table.viewControllerGetEngine) &&
           resolve(engine, "ZelvanorViewControllerGetView", table.viewControllerGetView) &&
           resolve(engine, "ZelvanorViewControllerForceRedraw", table.viewControllerForceRedraw) &&
           resolve(engine, "ZelvanorViewControllerHandleTopLevelWindowProc",
                   table.viewControllerHandleTopLevelWindowProc) &&
           resolve(engine, "ZelvanorViewGetNativeWindow", table.viewGetNativeWindow) &&
           resolve(engine, "ZelvanorEngineGetRegistrarForPlugin",
                   table.engineGetRegistrarForPlugin) &&
           resolve(engine, "ZelvanorEngineSetNextFrameCallback",
                   table.engineSetNextFrameCallback) &&
           resolve(engine, "ZelvanorEngineReloadSystemFonts", table.engineReloadSystemFonts) &&
           resolve(engine, "ZelvanorDesktopGetDpiForMonitor", table.desktopGetDpiForMonitor) &&
           resolve(engine, "ZelvanorDesktopResyncOutputStreams", table.desktopResyncOutputStreams);
}

template<typename Function>
bool loadPlugin(const wchar_t *library, const char *symbol, Function &slot)
{
    HMODULE plugin = loadFromProgramFolder(library);
    return plugin && resolve(plugin, symbol, slot);
}

} // namespace

bool LoadEngineLibraries()
{
    // A local table, so a partial load never reaches the shared one.
    EngineLibrary table;
    const bool loaded =
        loadEngine(table) &&
        loadPlugin(L"document_db_plugin.dll", "DocumentDbPluginRegisterWithRegistrar",
                   table.documentDbPluginRegister) &&
        loadPlugin(L"identity_plugin.dll", "IdentityPluginRegisterWithRegistrar",
                   table.identityPluginRegister) &&
        loadPlugin(L"backend_core_plugin.dll", "BackendCorePluginRegisterWithRegistrar",
                   table.backendCorePluginRegister) &&
        loadPlugin(L"url_opener_plugin.dll", "UrlOpenerPluginRegisterWithRegistrar",
                   table.urlOpenerPluginRegister);
    if (loaded)
        s_library = table;
    return loaded;
}

const EngineLibrary &Engine()
{
    // Before a successful load, every pointer here is null.
    return s_library;
}

} // namespace zelvanor::host
