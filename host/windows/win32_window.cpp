/*
 * Wraps one top-level Win32 window per object, using a window class shared by every object that is
 * registered on first use. `CreateNativeWindow` sizes the window for the monitor's DPI and passes
 * `this` to the system. `StaticWindowProc` stores that pointer on the first message and routes
 * later messages to the virtual `HandleMessage`. Subclasses hook in through `OnWindowCreated` and
 * `OnWindowDestroying`. The title bar follows the user's light or dark setting.
 */
#include "host/windows/win32_window.h"

#include "host/common/host_logic.h"
#include "host/windows/engine_library.h"
#include "host/windows/resources/resource.h"

#include <dwmapi.h>

#include <optional>

namespace zelvanor::host {

namespace {

constexpr const wchar_t *kWindowClassName = L"ZELVANOR_HOST_WINDOW";
constexpr const wchar_t *kThemeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t *kLightThemeValue = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers lack it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;

// Windows are made and destroyed on the main thread only.
int LiveWindowCount = 0;

// The host's window class, registered on first use and unregistered with the last window.
class WindowClassRegistry
{
public:
    static WindowClassRegistry *GetInstance()
    {
        // Never released: the class may outlive every other static.
        static auto *instance = new WindowClassRegistry();
        return instance;
    }

    // Registers the class once and returns its name on every call. After UnregisterWindowClass,
    // the next call registers it again.
    const wchar_t *GetWindowClass()
    {
        if (!m_registered) {
            WNDCLASSW windowClass{};
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = kWindowClassName;
            // Repaints the whole window when its width or height changes.
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.cbClsExtra = 0;
            windowClass.cbWndExtra = 0;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
            // The system paints no background, because the embedded child covers the whole client
            // area.
            windowClass.hbrBackground = nullptr;
            windowClass.lpszMenuName = nullptr;
            // Every window of this class enters through StaticWindowProc.
            windowClass.lpfnWndProc = Win32Window::StaticWindowProc;
            RegisterClassW(&windowClass);
            m_registered = true;
        }
        return kWindowClassName;
    }

    void UnregisterWindowClass()
    {
        UnregisterClassW(kWindowClassName, nullptr);
        // Cleared so that a later window registers the class anew.
        m_registered = false;
    }

private:
    WindowClassRegistry() = default;
    bool m_registered = false;
};

// Scales the title bar and borders with the monitor where the system supports it.
void EnableNonClientDpiScalingIfAvailable(HWND window)
{
    // Looked up at run time, because older systems lack EnableNonClientDpiScaling.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScaling = BOOL(WINAPI *)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window()
{
    // Counted from construction, so the class is unregistered only when the last object is
    // destroyed.
    ++LiveWindowCount;
}

Win32Window::~Win32Window()
{
    // Decremented before DestroyNativeWindow, so the last object's destruction sees zero and
    // unregisters the class.
    --LiveWindowCount;
    DestroyNativeWindow();
}

bool Win32Window::CreateNativeWindow(const std::wstring &title, const Point &origin,
                                     const Size &size)
{
    // Drops any earlier window, so each object owns at most one.
    DestroyNativeWindow();
    const wchar_t *windowClass = WindowClassRegistry::GetInstance()->GetWindowClass();

    const POINT target{origin.x, origin.y};
    // The monitor nearest the origin gives the DPI. At 120 DPI, 1280×720 becomes 1600×900.
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const double dpi = Engine().desktopGetDpiForMonitor(monitor);
    const WindowGeometry geometry =
        scaleWindowGeometry({origin.x, origin.y}, {size.width, size.height}, dpi);

    // WS_OVERLAPPEDWINDOW lacks WS_VISIBLE, so the window starts hidden until ShowNormal. Passing
    // `this` lets StaticWindowProc bind the handle to this object before CreateWindowExW returns.
    HWND window =
        CreateWindowExW(0, windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, geometry.origin.x,
                        geometry.origin.y, geometry.size.width, geometry.size.height, nullptr,
                        nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    // The theme is applied before the subclass setup, so the title bar already matches when the
    // window first shows.
    ApplySystemTheme(window);
    return OnWindowCreated();
}

void Win32Window::DestroyNativeWindow()
{
    // Called first, so a subclass releases its content while the window still exists.
    OnWindowDestroying();
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    // Reaches zero only from the last object's destructor, because every live object adds one to
    // the count.
    if (LiveWindowCount == 0)
        WindowClassRegistry::GetInstance()->UnregisterWindowClass();
}

RECT Win32Window::ClientArea()
{
    // Client coordinates, so left and top are 0 and right and bottom are the width and height.
    RECT area{};
    GetClientRect(m_window, &area);
    return area;
}

void Win32Window::EmbedChildWindow(HWND content)
{
    // Remembered so that later resizes and activations can size and focus the child.
    m_content = content;
    SetParent(content, m_window);
    const RECT area = ClientArea();
    // Fills the client area; the final true repaints the child.
    MoveWindow(content, area.left, area.top, area.right - area.left, area.bottom - area.top, true);
    SetFocus(content);
}

void Win32Window::SetQuitWhenClosed(bool quitWhenClosed)
{
    m_quitWhenClosed = quitWhenClosed;
}

void Win32Window::ShowNormal()
{
    ShowWindow(m_window, SW_SHOWNORMAL);
}

Win32Window *Win32Window::FromHandle(HWND window)
{
    // Null until WM_NCCREATE has stored the object, so earlier messages reach no object.
    return reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::StaticWindowProc(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // EnableNonClientDpiScaling takes effect only while WM_NCCREATE is being handled.
        EnableNonClientDpiScalingIfAvailable(window);
        // m_window is set here, before CreateWindowExW returns, so the messages that follow
        // already see it.
        static_cast<Win32Window *>(create->lpCreateParams)->m_window = window;
    } else if (Win32Window *self = FromHandle(window)) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    // WM_NCCREATE also reaches DefWindowProcW, whose result lets creation continue.
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // The window is already going: no second DestroyWindow.
        m_window = nullptr;
        DestroyNativeWindow();
        if (m_quitWhenClosed)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // lparam points to the rectangle the system suggests for the new DPI; taking it keeps the
        // window's size in step with the monitor's DPI.
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        // Keeps the embedded child filling the resized client area.
        if (m_content) {
            const RECT area = ClientArea();
            MoveWindow(m_content, area.left, area.top, area.right - area.left,
                       area.bottom - area.top, true);
        }
        return 0;
    case WM_ACTIVATE:
        // Keyboard input goes to the child as soon as the window is activated.
        if (m_content)
            SetFocus(m_content);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        // Re-reads the theme setting when the system's colours change.
        ApplySystemTheme(window);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool Win32Window::OnWindowCreated()
{
    return true;
}

void Win32Window::OnWindowDestroying() {}

void Win32Window::ApplySystemTheme(HWND window)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // RRF_RT_REG_DWORD accepts only a DWORD value; a missing value or any other type gives a
    // status other than success.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue,
                                        RRF_RT_REG_DWORD, nullptr, &value, &size);
    const std::optional<bool> dark = darkTitleBarForThemeValue(
        status == ERROR_SUCCESS ? std::optional<std::uint32_t>(value) : std::nullopt);
    // No readable value: the title bar is left as the system draws it.
    if (!dark)
        return;
    // A stored 0 gives TRUE (dark), and 1 gives FALSE, which sets light explicitly.
    const BOOL enabled = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &enabled, sizeof(enabled));
}

} // namespace zelvanor::host
