#pragma once

#include <windows.h>

#include <string>

namespace zelvanor::host {

// A top-level window: its class registration, DPI-scaled creation, the light or dark title bar
// and a child content window that fills the client area.
class Win32Window
{
public:
    struct Point
    {
        int x;
        int y;
    };
    struct Size
    {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Created hidden, at `origin` and `size` scaled by the DPI of the nearest monitor / 96.
    bool CreateNativeWindow(const std::wstring &title, const Point &origin, const Size &size);
    void DestroyNativeWindow();

    RECT ClientArea();
    void EmbedChildWindow(HWND content);
    // Closing the window then ends the thread's message loop.
    void SetQuitWhenClosed(bool quitWhenClosed);
    void ShowNormal();

    static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
    // The title bar follows the user's app theme; without a readable value it stays as it is.
    static void ApplySystemTheme(HWND window);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Runs once the native window exists; false fails the creation.
    virtual bool OnWindowCreated();
    // Runs before the native window goes.
    virtual void OnWindowDestroying();

private:
    static Win32Window *FromHandle(HWND window);

    bool m_quitWhenClosed = false;
    HWND m_window = nullptr;
    HWND m_content = nullptr;
};

} // namespace zelvanor::host
