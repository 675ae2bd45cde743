#include "engine/view_controller.h"

#include "engine/engine.h"
#include "engine/engine_view.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QScreen>
#include <QTimer>

namespace zelvanor::engine {

ViewController::ViewController(int width, int height, EngineProject project)
    : m_engine(std::make_unique<Engine>(std::move(project)))
{
    m_view = new EngineView(*m_engine);
    m_view->resize(width, height);
}

ViewController::~ViewController()
{
    // The view goes first, then the engine and its services, and the code they came from last.
    delete m_view.data();
    m_engine.reset();
    if (m_library)
        m_library->unload();
}

QWidget *ViewController::view() const
{
    return m_view.data();
}

bool ViewController::runApplication(QString *error)
{
    const QString path = EngineProject::resolve(m_engine->project().applicationLibraryPath,
                                                QCoreApplication::applicationDirPath());
    m_library = std::make_unique<QLibrary>(path);
    if (!m_library->load()) {
        *error = QStringLiteral("cannot load the application library: ") + m_library->errorString();
        return false;
    }
    auto entry = reinterpret_cast<ApplicationEntry>(m_library->resolve(kApplicationEntrySymbol));
    if (!entry) {
        *error = QStringLiteral("the application library has no entry: ") + path;
        return false;
    }
    if (entry(m_engine.get()) != 0) {
        *error = QStringLiteral("the application failed to start");
        return false;
    }
    return true;
}

void ViewController::forceRedraw()
{
    if (m_view->isVisible()) {
        m_view->update();
        return;
    }
    // A hidden view gets no paint events: draw the first frame offscreen, so the host can
    // show its window when it is ready.
    QTimer::singleShot(0, m_view.data(), [view = m_view.data()] { view->grab(); });
}

double ViewController::dpiForScreen(const QScreen *screen)
{
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace zelvanor::engine
