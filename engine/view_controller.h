#pragma once

#include "engine/engine_project.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLibrary;
class QScreen;
class QWidget;

namespace zelvanor::engine {

class Engine;
class EngineView;

// The signature of the one entry the application library exports.
using ApplicationEntry = int (*)(Engine *engine);
inline constexpr const char *kApplicationEntrySymbol = "zelvanorApplicationEntry";

// Owns the engine and its view. Releasing it shuts the engine (and the application) down.
class ViewController
{
public:
    ViewController(int width, int height, EngineProject project);
    ~ViewController();

    Engine *engine() const { return m_engine.get(); }
    QWidget *view() const;

    // Loads the application library and runs its entry; false with a reason when that fails.
    bool runApplication(QString *error);
    void forceRedraw();

    static double dpiForScreen(const QScreen *screen);

private:
    std::unique_ptr<Engine> m_engine;
    // The host re-parents the view into its window, which may delete it first.
    QPointer<EngineView> m_view;
    std::unique_ptr<QLibrary> m_library;
};

} // namespace zelvanor::engine
