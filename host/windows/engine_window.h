#pragma once

#include "host/windows/engine_library.h"
#include "host/windows/engine_project.h"
#include "host/windows/win32_window.h"

#include <memory>

namespace zelvanor::host {

// The top-level window that starts the engine inside itself and shows itself on the engine's
// first frame. Destroying the window releases the engine.
class EngineWindow : public Win32Window
{
public:
    explicit EngineWindow(const EngineProject &project);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnWindowCreated() override;
    void OnWindowDestroying() override;

private:
    struct ControllerRelease
    {
        void operator()(ZelvanorViewControllerState *controller) const
        {
            Engine().viewControllerDestroy(controller);
        }
    };

    static void ShowOnFirstFrame(void *window);
    void ReleaseController();

    EngineProject m_project;
    // Owns the engine and its view.
    std::unique_ptr<ZelvanorViewControllerState, ControllerRelease> m_controller;
};

} // namespace zelvanor::host
