#pragma once

#include "engine/windows/engine_api.h"
#include "plugins/windows/plugin_registration.h"

namespace zelvanor::host {

// The engine's operations and the plug-ins' registration entry points, taken from their libraries.
struct EngineLibrary
{
    decltype(&ZelvanorViewControllerCreate) viewControllerCreate = nullptr;
    decltype(&ZelvanorViewControllerDestroy) viewControllerDestroy = nullptr;
    decltype(&ZelvanorViewControllerGetEngine) viewControllerGetEngine = nullptr;
    decltype(&ZelvanorViewControllerGetView) viewControllerGetView = nullptr;
    decltype(&ZelvanorViewControllerForceRedraw) viewControllerForceRedraw = nullptr;
    decltype(&ZelvanorViewControllerHandleTopLevelWindowProc)
        viewControllerHandleTopLevelWindowProc = nullptr;
    decltype(&ZelvanorViewGetNativeWindow) viewGetNativeWindow = nullptr;
    decltype(&ZelvanorEngineGetRegistrarForPlugin) engineGetRegistrarForPlugin = nullptr;
    decltype(&ZelvanorEngineSetNextFrameCallback) engineSetNextFrameCallback = nullptr;
    decltype(&ZelvanorEngineReloadSystemFonts) engineReloadSystemFonts = nullptr;
    decltype(&ZelvanorDesktopGetDpiForMonitor) desktopGetDpiForMonitor = nullptr;
    decltype(&ZelvanorDesktopResyncOutputStreams) desktopResyncOutputStreams = nullptr;

    decltype(&DocumentDbPluginRegisterWithRegistrar) documentDbPluginRegister = nullptr;
    decltype(&IdentityPluginRegisterWithRegistrar) identityPluginRegister = nullptr;
    decltype(&BackendCorePluginRegisterWithRegistrar) backendCorePluginRegister = nullptr;
    decltype(&UrlOpenerPluginRegisterWithRegistrar) urlOpenerPluginRegister = nullptr;
};

// Loads zelvanor_engine.dll and the plug-ins' libraries from the program's folder (never the
// current one); false when a library or one of its operations is missing. They stay loaded.
bool LoadEngineLibraries();

// Only after LoadEngineLibraries succeeded.
const EngineLibrary &Engine();

} // namespace zelvanor::host
