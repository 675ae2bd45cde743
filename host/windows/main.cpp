#include "host/common/host_logic.h"
#include "host/windows/engine_library.h"
#include "host/windows/engine_project.h"
#include "host/windows/engine_window.h"
#include "host/windows/utils.h"

#include <objbase.h>
#include <windows.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    using namespace zelvanor::host;

    // Without the engine or a plug-in there is nothing to show.
    if (!LoadEngineLibraries())
        return 1;

    // Started from a console, write to it; a debugger without one gets a new one.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = EngineProject::ForDataFolder(L"data");
    project.entryPointArguments = GetUtf8CommandLineArguments();

    int exitCode = 1;
    {
        EngineWindow window(project);
        if (window.CreateNativeWindow(L"zelvanor", {kWindowX, kWindowY},
                                      {kWindowWidth, kWindowHeight})) {
            window.SetQuitWhenClosed(true);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            CoUninitialize();
            exitCode = 0;
        }
    }
    return exitCode;
}
