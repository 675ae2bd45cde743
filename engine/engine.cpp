/*
 * Holds an engine's plug-in services, its root widget and a one-shot frame callback, and remembers
 * the engine built last as the current one. Plug-ins store services through a PluginRegistrar,
 * which writes into the engine's maps and records the order in which each name first got a
 * service.
 */
#include "engine/engine.h"

#include <QFontDatabase>
#include <QWidget>

namespace zelvanor::engine {

namespace {
// Each constructor sets this, so current() returns the engine built last; it is cleared only when
// that same engine is destroyed.
Engine *s_current = nullptr;
}

void PluginRegistrar::setService(std::shared_ptr<void> service)
{
    // A second call for the same name replaces the service but keeps the name's first place in the
    // order.
    m_engine.m_services[m_name] = std::move(service);
    if (!m_engine.m_registrationOrder.contains(m_name))
        m_engine.m_registrationOrder.append(m_name);
}

Engine::Engine(EngineProject project, QObject *parent) : QObject(parent), m_project(std::move(project))
{
    s_current = this;
}

Engine::~Engine()
{
    // The application's widgets go before the plug-ins' services they use.
    delete m_root.data();
    m_services.clear();
    if (s_current == this)
        s_current = nullptr;
}

Engine *Engine::current()
{
    return s_current;
}

PluginRegistrar &Engine::registrarForPlugin(const QString &name)
{
    auto &registrar = m_registrars[name];
    if (!registrar)
        registrar = std::make_unique<PluginRegistrar>(*this, name);
    return *registrar;
}

std::shared_ptr<void> Engine::service(const QString &pluginName) const
{
    const auto it = m_services.find(pluginName);
    return it == m_services.end() ? nullptr : it->second;
}

QWidget *Engine::rootWidget() const
{
    return m_root.data();
}

void Engine::setRootWidget(QWidget *root)
{
    if (m_root == root)
        return;
    m_root = root;
    emit rootWidgetChanged(root);
}

void Engine::setNextFrameCallback(std::function<void()> callback)
{
    m_nextFrame = std::move(callback);
}

void Engine::frameDrawn()
{
    // The exchange empties the slot before the call, so a callback runs once and may set a new one
    // for the next frame.
    if (auto callback = std::exchange(m_nextFrame, {}))
        callback();
}

void Engine::reloadSystemFonts()
{
    emit systemFontsReloaded();
}

} // namespace zelvanor::engine
