// The engine's operations in plain Win32, for the host's tests: a child window that paints and
// reports its frames, registrars that remember their names, and a record of every call.
// ZELVANOR_TEST_ENGINE_FAIL_VIEW=1 makes the view's creation fail;
// ZELVANOR_TEST_ENGINE_HOLD_FIRST_FRAME=1 holds the first frame back until the test releases it.
#include "engine/windows/engine_api.h"
#include "tests/host/windows/stand_ins/test_engine_probe.h"
#include "tests/host/windows/stand_ins/test_record.h"

#include <shellscalingapi.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using zelvanor::testing::recordLine;
using zelvanor::testing::toUtf8;

// Returned as a ZelvanorRegistrarRef; keeps the plug-in name it was fetched under so
// ZelvanorTestRegistrarName can report it.
struct ZelvanorRegistrarState
{
    std::string name;
};

struct ZelvanorEngineState
{
    // Keyed by plug-in name, so asking twice for one name yields the same registrar pointer.
    std::map<std::string, std::unique_ptr<ZelvanorRegistrarState>> registrars;
    // A one-shot callback: drawFrame clears it before calling it, so each callback set runs at
    // most once, on the next drawn frame.
    ZelvanorFrameCallback nextFrame = nullptr;
    void *nextFrameData = nullptr;
};

struct ZelvanorViewState
{
    HWND window = nullptr;
};

// Owns the engine and view states by value, so the refs handed out by the GetEngine and GetView
// calls point into it and end with ZelvanorViewControllerDestroy.
struct ZelvanorViewControllerState
{
    ZelvanorEngineState engine;
    ZelvanorViewState view;
    int width = 0;
    int height = 0;
    std::vector<std::string> arguments;
    bool holdFirstFrame = false;
    // Makes "frame-held" appear once however many draw requests arrive while the frame is held.
    bool frameHeldRecorded = false;
    // Counts drawn frames only; a held frame does not count, so the first frame drawn after
    // release is frame 1.
    int frames = 0;
};

namespace {

// Posted to the view by the force-redraw and release operations, so frames are drawn later from
// the host's message loop, not inside the call.
constexpr UINT kDrawFrame = WM_APP + 1;
constexpr const wchar_t *kViewClass = L"ZelvanorTestEngineView";
HINSTANCE s_module = nullptr;

std::string visibleFlag(HWND window)
{
    return IsWindowVisible(window) ? "1" : "0";
}

// The pointer createView stores in GWLP_USERDATA; it is null for messages that arrive before that
// store, and callers then do nothing.
ZelvanorViewControllerState *controllerOf(HWND view)
{
    return reinterpret_cast<ZelvanorViewControllerState *>(GetWindowLongPtrW(view, GWLP_USERDATA));
}

// Fills the area dark and draws a violet card inset 40 pixels and 160 high with a summary line; a
// 1280 x 720 area gives a card from (40,40) to (1240,200).
void paintFrame(const ZelvanorViewControllerState &controller, HDC dc, const RECT &area)
{
    HBRUSH background = CreateSolidBrush(RGB(0x0A, 0x0A, 0x14));
    FillRect(dc, &area, background);
    DeleteObject(background);

    RECT card{area.left + 40, area.top + 40, area.right - 40, area.top + 200};
    HBRUSH violet = CreateSolidBrush(RGB(0x8B, 0x5C, 0xF6));
    FillRect(dc, &card, violet);
    DeleteObject(violet);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    std::wstring text = L"Test engine: frame " + std::to_wstring(controller.frames) + L", view " +
                        std::to_wstring(area.right - area.left) + L" x " +
                        std::to_wstring(area.bottom - area.top) + L", " +
                        std::to_wstring(controller.arguments.size()) + L" argument(s)";
    DrawTextW(dc, text.c_str(), -1, &card, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Records the root window's screen rectangle as left, top, width, height and title, and the view's
// client size; the window test checks both.
void recordTopLevel(HWND view)
{
    HWND top = GetAncestor(view, GA_ROOT);
    RECT frame{};
    GetWindowRect(top, &frame);
    RECT client{};
    GetClientRect(view, &client);
    wchar_t title[64] = {};
    GetWindowTextW(top, title, 64);
    recordLine("window\t" + std::to_string(frame.left) + "\t" + std::to_string(frame.top) + "\t" +
               std::to_string(frame.right - frame.left) + "\t" +
               std::to_string(frame.bottom - frame.top) + "\t" + toUtf8(title));
    recordLine("view-size\t" + std::to_string(client.right) + "\t" + std::to_string(client.bottom));
}

// Draws a frame without waiting for the window to be shown, then reports it.
void drawFrame(HWND view)
{
    ZelvanorViewControllerState *controller = controllerOf(view);
    if (!controller)
        return;
    // While held, nothing is painted or counted; the release handler clears the flag and posts a
    // new draw request.
    if (controller->holdFirstFrame) {
        if (!controller->frameHeldRecorded)
            recordLine("frame-held");
        controller->frameHeldRecorded = true;
        return;
    }
    ++controller->frames;
    RECT area{};
    GetClientRect(view, &area);
    HDC dc = GetDC(view);
    paintFrame(*controller, dc, area);
    ReleaseDC(view, dc);

    HWND top = GetAncestor(view, GA_ROOT);
    if (controller->frames == 1)
        recordTopLevel(view);
    recordLine("frame\t" + std::to_string(controller->frames) + "\tvisible=" + visibleFlag(top));
    ZelvanorEngineState &engine = controller->engine;
    // The callback is cleared before it is called, so a callback that sets a new one keeps it. The
    // line after it shows whether the host made the window visible inside the callback.
    if (ZelvanorFrameCallback callback = engine.nextFrame) {
        engine.nextFrame = nullptr;
        callback(engine.nextFrameData);
        recordLine("after-frame-callback\tvisible=" + visibleFlag(top));
    }
}

LRESULT CALLBACK viewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case kDrawFrame:
        drawFrame(view);
        return 0;
    // Repaints with the current frame number without counting a frame or writing to the record.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(view, &paint);
        if (ZelvanorViewControllerState *controller = controllerOf(view)) {
            RECT area{};
            GetClientRect(view, &area);
            paintFrame(*controller, dc, area);
        }
        EndPaint(view, &paint);
        return 0;
    }
    }
    return DefWindowProcW(view, message, wparam, lparam);
}

// The thread's top-level windows get WM_FONTCHANGE while the host holds no controller: a host that
// reloads fonts then would show in the record.
void sendFontChangeWithoutController()
{
    // SendMessageW returns only after the window has handled the message, so anything the host
    // records in response comes before the count line.
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM counter) -> BOOL {
            SendMessageW(window, WM_FONTCHANGE, 0, 0);
            ++*reinterpret_cast<int *>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    recordLine("font-change-sent-without-controller\t" + std::to_string(count));
}

// Counts the thread's top-level windows that are visible, for the release line.
int visibleThreadWindows()
{
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM counter) -> BOOL {
            if (IsWindowVisible(window))
                ++*reinterpret_cast<int *>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// The class is registered once per process; a failed registration leaves the flag false so the
// next call tries again. The view is created under HWND_MESSAGE at the controller's size.
HWND createView(ZelvanorViewControllerState *controller)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = viewProc;
        viewClass.hInstance = s_module;
        viewClass.lpszClassName = kViewClass;
        viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        registered = RegisterClassW(&viewClass) != 0;
    }
    HWND view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, controller->width,
                                controller->height, HWND_MESSAGE, nullptr, s_module, nullptr);
    // Stored after creation, so messages sent during CreateWindowExW find no controller and draw
    // nothing.
    if (view)
        SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
    return view;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    // Keeps the module handle that createView registers its class with.
    if (reason == DLL_PROCESS_ATTACH)
        s_module = module;
    return TRUE;
}

// Records each input, copies the arguments and reads the hold flag. It sends WM_FONTCHANGE before
// the host has the controller, and either creates the view or records view-failed, which leaves
// the window null. Ownership passes to the caller and ends in ZelvanorViewControllerDestroy.
ZELVANOR_ENGINE_EXPORT ZelvanorViewControllerRef
ZelvanorViewControllerCreate(int width, int height, const ZelvanorEngineProjectDesc *project)
{
    recordLine("create\t" + std::to_string(width) + "\t" + std::to_string(height));
    recordLine("project-assets\t" + toUtf8(project->assetsPath));
    recordLine("project-icu\t" + toUtf8(project->icuDataPath));
    recordLine("project-application\t" + toUtf8(project->applicationLibraryPath));
    recordLine(std::string("project-entry\t") + project->entryPointName);
    recordLine("argument-count\t" + std::to_string(project->argumentCount));
    auto controller = std::make_unique<ZelvanorViewControllerState>();
    controller->width = width;
    controller->height = height;
    for (int i = 0; i < project->argumentCount; ++i) {
        controller->arguments.emplace_back(project->arguments[i]);
        recordLine(std::string("argument\t") + project->arguments[i]);
    }
    controller->holdFirstFrame =
        zelvanor::testing::environmentFlag(L"ZELVANOR_TEST_ENGINE_HOLD_FIRST_FRAME");
    sendFontChangeWithoutController();
    if (zelvanor::testing::environmentFlag(L"ZELVANOR_TEST_ENGINE_FAIL_VIEW"))
        recordLine("view-failed");
    else
        controller->view.window = createView(controller.get());
    return controller.release();
}

ZELVANOR_ENGINE_EXPORT void ZelvanorViewControllerDestroy(ZelvanorViewControllerRef controller)
{
    if (!controller)
        return;
    MSG quit;
    // PM_NOREMOVE only looks, so a queued WM_QUIT stays for the host's loop; the line shows
    // whether quitting began before the release.
    const bool quitPending = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
    recordLine(std::string("release\tquit-pending=") + (quitPending ? "1" : "0") +
               "\tvisible-windows=" + std::to_string(visibleThreadWindows()));
    sendFontChangeWithoutController();
    if (controller->view.window)
        DestroyWindow(controller->view.window);
    delete controller;
}

ZELVANOR_ENGINE_EXPORT ZelvanorEngineRef
ZelvanorViewControllerGetEngine(ZelvanorViewControllerRef controller)
{
    return &controller->engine;
}

ZELVANOR_ENGINE_EXPORT ZelvanorViewRef
ZelvanorViewControllerGetView(ZelvanorViewControllerRef controller)
{
    // Null when view creation failed or was told to fail.
    return controller->view.window ? &controller->view : nullptr;
}

ZELVANOR_ENGINE_EXPORT void ZelvanorViewControllerForceRedraw(ZelvanorViewControllerRef controller)
{
    recordLine("force-redraw");
    PostMessageW(controller->view.window, kDrawFrame, 0, 0);
}

// Claims only the release message and returns false for every other one, leaving those to the
// host. It clears the hold and posts a draw, so the held first frame is drawn next.
ZELVANOR_ENGINE_EXPORT bool
ZelvanorViewControllerHandleTopLevelWindowProc(ZelvanorViewControllerRef controller, HWND,
                                               UINT message, WPARAM, LPARAM, LRESULT *result)
{
    // Registered on the first call only; the number is the same one the test gets from the same
    // string.
    static const UINT releaseFrame = RegisterWindowMessageW(kZelvanorTestReleaseFrameMessage);
    if (message != releaseFrame)
        return false;
    recordLine("frame-released");
    controller->holdFirstFrame = false;
    PostMessageW(controller->view.window, kDrawFrame, 0, 0);
    *result = kZelvanorTestFrameReleased;
    return true;
}

ZELVANOR_ENGINE_EXPORT HWND ZelvanorViewGetNativeWindow(ZelvanorViewRef view)
{
    recordLine("native-window");
    return view->window;
}

ZELVANOR_ENGINE_EXPORT ZelvanorRegistrarRef
ZelvanorEngineGetRegistrarForPlugin(ZelvanorEngineRef engine, const char *pluginName)
{
    recordLine(std::string("registrar\t") + pluginName);
    // operator[] makes an empty slot for a new name, which is filled once; e.g. two requests for
    // "identity_plugin" return the same registrar.
    auto &registrar = engine->registrars[pluginName];
    if (!registrar)
        registrar = std::make_unique<ZelvanorRegistrarState>(ZelvanorRegistrarState{pluginName});
    return registrar.get();
}

ZELVANOR_ENGINE_EXPORT void ZelvanorEngineSetNextFrameCallback(ZelvanorEngineRef engine,
                                                               ZelvanorFrameCallback callback,
                                                               void *userData)
{
    recordLine("next-frame-callback");
    engine->nextFrame = callback;
    engine->nextFrameData = userData;
}

ZELVANOR_ENGINE_EXPORT void ZelvanorEngineReloadSystemFonts(ZelvanorEngineRef)
{
    recordLine("reload-fonts");
}

ZELVANOR_ENGINE_EXPORT UINT ZelvanorDesktopGetDpiForMonitor(HMONITOR monitor)
{
    UINT dpiX = 96, dpiY = 96;
    // Falls back to 96 when the query fails; only the horizontal value is recorded and returned.
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        dpiX = 96;
    recordLine("dpi\t" + std::to_string(dpiX));
    return dpiX;
}

ZELVANOR_ENGINE_EXPORT void ZelvanorDesktopResyncOutputStreams()
{
    recordLine("resync-output-streams");
}

ZELVANOR_ENGINE_EXPORT const char *ZelvanorTestRegistrarName(ZelvanorRegistrarRef registrar)
{
    // Null gives an empty name, so a plug-in handed no registrar still records a line.
    return registrar ? registrar->name.c_str() : "";
}
