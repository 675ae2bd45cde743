#pragma once

// The plug-ins' registration entry points as the Win32 host calls them. Each takes the registrar
// the engine handed out under the plug-in's fixed name. Plain C++, no Qt.

#include "engine/windows/engine_api.h"

#ifdef ZELVANOR_PLUGIN_IMPLEMENTATION
#define ZELVANOR_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define ZELVANOR_PLUGIN_EXPORT extern "C" __declspec(dllimport)
#endif

// The host sides of the document database, the identity service and the backend core.
ZELVANOR_PLUGIN_EXPORT void DocumentDbPluginRegisterWithRegistrar(ZelvanorRegistrarRef registrar);
ZELVANOR_PLUGIN_EXPORT void IdentityPluginRegisterWithRegistrar(ZelvanorRegistrarRef registrar);
ZELVANOR_PLUGIN_EXPORT void BackendCorePluginRegisterWithRegistrar(ZelvanorRegistrarRef registrar);
// From the link-opening plug-in's own library.
ZELVANOR_PLUGIN_EXPORT void UrlOpenerPluginRegisterWithRegistrar(ZelvanorRegistrarRef registrar);
