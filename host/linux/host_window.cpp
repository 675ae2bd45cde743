/*
 * Creates the Linux top-level window, sizes it for the screen's DPI, and embeds the engine's view
 * in it. The window stays hidden until the engine draws its first frame. `create` must run once
 * after construction and before the event loop. `finishPendingWork` runs after the loop has ended,
 * and `closeEvent` only ends the loop.
 */
#include "host/linux/host_window.h"

#include "engine/engine.h"
#include "engine/pending_work.h"
#include "engine/view_controller.h"
#include "host/common/builtin_plugins.h"
#include "host/common/host_logic.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvanor::host {

HostWindow::HostWindow(engine::EngineProject project) : m_project(std::move(project))
{
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    // The layout has no margins, so the engine's view fills the whole window.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HostWindow::~HostWindow() = default;

bool HostWindow::create(QString *error)
{
    const QPoint origin(kWindowX, kWindowY);
    // The screen under the fixed origin gives the DPI; when no screen contains that point, the
    // primary one is used.
    const QScreen *screen = QGuiApplication::screenAt(origin);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // At 144 DPI, 10,10 and 1280×720 become 15,15 and 1920×1080.
    const WindowGeometry geometry =
        scaleWindowGeometry({kWindowX, kWindowY}, {kWindowWidth, kWindowHeight},
                            engine::ViewController::dpiForScreen(screen));
    setGeometry(
        QRect(geometry.origin.x, geometry.origin.y, geometry.size.width, geometry.size.height));

    // The engine is created at the scaled size, so its first frame matches the window.
    m_controller = std::make_unique<engine::ViewController>(geometry.size.width,
                                                            geometry.size.height, m_project);
    if (!m_controller->engine() || !m_controller->view()) {
        *error = QStringLiteral("cannot create the engine's view");
        return false;
    }
    // Plug-ins are registered before the application runs, so they exist when it first calls them.
    registerBuiltInPlugins(*m_controller->engine());
    layout()->addWidget(m_controller->view());
    // The window is shown from the engine's frame callback, so it never appears blank.
    m_controller->engine()->setNextFrameCallback([this] { show(); });
    if (!m_controller->runApplication(error))
        return false;
    m_controller->forceRedraw();
    return true;
}

bool HostWindow::finishPendingWork(std::chrono::milliseconds limit)
{
    // With no controller or engine, nothing was accepted, so there is nothing to wait for.
    return !m_controller || !m_controller->engine() ||
           engine::PendingWork::of(*m_controller->engine()).finish(limit);
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    // The window goes at once and the event loop ends, even with another window of the
    // application still open; the host then lets the writes under way finish.
    event->accept();
    QCoreApplication::quit();
}

} // namespace zelvanor::host
