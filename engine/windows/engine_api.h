#pragma once

// The UI engine's operations as the Win32 host uses them: a C interface, so that the host and the
// engine's library (built with Qt for Windows) need not share a C++ run-time. Plain C++, no Qt.

#include <windows.h>

#ifdef ZELVANOR_ENGINE_IMPLEMENTATION
#define ZELVANOR_ENGINE_EXPORT extern "C" __declspec(dllexport)
#else
#define ZELVANOR_ENGINE_EXPORT extern "C" __declspec(dllimport)
#endif

struct ZelvanorEngineState;
struct ZelvanorViewState;
struct ZelvanorViewControllerState;
struct ZelvanorRegistrarState;

using ZelvanorEngineRef = ZelvanorEngineState *;
using ZelvanorViewRef = ZelvanorViewState *;
using ZelvanorViewControllerRef = ZelvanorViewControllerState *;
using ZelvanorRegistrarRef = ZelvanorRegistrarState *;

// The engine's assets folder inside the data folder; the engine fixes its name.
inline constexpr const wchar_t *kZelvanorEngineAssetsFolder = L"assets";

// The project as the engine reads it during the creation call; it keeps copies of what it needs.
// Relative paths are resolved by the engine.
struct ZelvanorEngineProjectDesc
{
    const wchar_t *assetsPath;
    const wchar_t *icuDataPath;
    const wchar_t *applicationLibraryPath;
    const char *entryPointName; // UTF-8; empty: the application's default entry
    int argumentCount;
    const char *const *arguments; // UTF-8
};

using ZelvanorFrameCallback = void (*)(void *userData);

// A view controller of the given client size; it owns the engine and its view. Null engine or
// view (see below) means the engine could not start.
ZELVANOR_ENGINE_EXPORT ZelvanorViewControllerRef
ZelvanorViewControllerCreate(int width, int height, const ZelvanorEngineProjectDesc *project);
// Releases the controller, which shuts the engine down.
ZELVANOR_ENGINE_EXPORT void ZelvanorViewControllerDestroy(ZelvanorViewControllerRef controller);
ZELVANOR_ENGINE_EXPORT ZelvanorEngineRef
ZelvanorViewControllerGetEngine(ZelvanorViewControllerRef controller);
ZELVANOR_ENGINE_EXPORT ZelvanorViewRef
ZelvanorViewControllerGetView(ZelvanorViewControllerRef controller);
ZELVANOR_ENGINE_EXPORT void ZelvanorViewControllerForceRedraw(ZelvanorViewControllerRef controller);
// Offers a top-level window message: true when the engine handled it, with `result` to return.
ZELVANOR_ENGINE_EXPORT bool
ZelvanorViewControllerHandleTopLevelWindowProc(ZelvanorViewControllerRef controller, HWND window,
                                               UINT message, WPARAM wparam, LPARAM lparam,
                                               LRESULT *result);

ZELVANOR_ENGINE_EXPORT HWND ZelvanorViewGetNativeWindow(ZelvanorViewRef view);

ZELVANOR_ENGINE_EXPORT ZelvanorRegistrarRef
ZelvanorEngineGetRegistrarForPlugin(ZelvanorEngineRef engine, const char *pluginName);
// Called once, after the engine has drawn its next frame.
ZELVANOR_ENGINE_EXPORT void ZelvanorEngineSetNextFrameCallback(ZelvanorEngineRef engine,
                                                               ZelvanorFrameCallback callback,
                                                               void *userData);
ZELVANOR_ENGINE_EXPORT void ZelvanorEngineReloadSystemFonts(ZelvanorEngineRef engine);

ZELVANOR_ENGINE_EXPORT UINT ZelvanorDesktopGetDpiForMonitor(HMONITOR monitor);
// After a console was attached: the engine's own output streams follow the new handles.
ZELVANOR_ENGINE_EXPORT void ZelvanorDesktopResyncOutputStreams();
