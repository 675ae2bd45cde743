/*
 * Brings up the engine inside a Win32Window once the native window exists. It sends the window's
 * messages to the engine first, and tears the engine down when the window goes. The controller is
 * created in `OnWindowCreated` and released either from `OnWindowDestroying` or from the
 * destructor, whichever comes first.
 */
#include "host/windows/engine_window.h"

#include "host/windows/builtin_plugins.h"

#include <vector>

namespace zelvanor::host {

EngineWindow::EngineWindow(const EngineProject &project) : m_project(project) {}

EngineWindow::~EngineWindow()
{
    ReleaseController();
}

bool EngineWindow::OnWindowCreated()
{
    // The base setup must succeed before the engine is started inside the window.
    if (!Win32Window::OnWindowCreated())
        return false;
    const RECT area = ClientArea();
    // The pointer array lives until the creation call returns, which the description requires.
    std::vector<const char *> argumentPointers;
    const ZelvanorEngineProjectDesc project = DescribeEngineProject(m_project, argumentPointers);
    m_controller.reset(
        Engine().viewControllerCreate(area.right - area.left, area.bottom - area.top, &project));
    ZelvanorEngineRef engine =
        m_controller ? Engine().viewControllerGetEngine(m_controller.get()) : nullptr;
    ZelvanorViewRef view =
        m_controller ? Engine().viewControllerGetView(m_controller.get()) : nullptr;
    // Returning false here makes CreateNativeWindow fail, and the program then ends with code 1.
    if (!engine || !view)
        return false;

    RegisterBuiltInPlugins(engine);
    EmbedChildWindow(Engine().viewGetNativeWindow(view));
    // `this` comes back as the callback's argument, which ShowOnFirstFrame casts back to the
    // window.
    Engine().engineSetNextFrameCallback(engine, &EngineWindow::ShowOnFirstFrame, this);
    // Asks for a first frame at once: the window shows when it is drawn.
    Engine().viewControllerForceRedraw(m_controller.get());
    return true;
}

void EngineWindow::ShowOnFirstFrame(void *window)
{
    // The window was created hidden; this is where it first appears.
    static_cast<EngineWindow *>(window)->ShowNormal();
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_controller) {
        LRESULT result = 0;
        // The engine handles the message first. When it consumes one, its result is returned and
        // the base never sees it.
        if (Engine().viewControllerHandleTopLevelWindowProc(m_controller.get(), window, message,
                                                            wparam, lparam, &result))
            return result;
    }
    // After a font change, the engine reloads the system fonts, and the message still goes on to
    // the base.
    if (message == WM_FONTCHANGE && m_controller)
        Engine().engineReloadSystemFonts(Engine().viewControllerGetEngine(m_controller.get()));
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void EngineWindow::OnWindowDestroying()
{
    ReleaseController();
}

void EngineWindow::ReleaseController()
{
    // Forgotten before it is released, so that no message the shutdown sends reaches it.
    if (m_controller) {
        // Releasing first makes m_controller null during destruction, so HandleMessage skips the
        // engine. This also makes a second call do nothing.
        ZelvanorViewControllerRef controller = m_controller.release();
        Engine().viewControllerDestroy(controller);
    }
}

} // namespace zelvanor::host
