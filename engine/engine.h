#pragma once

#include "engine/engine_project.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace zelvanor::engine {

class Engine;

// Handed to a plug-in's registration entry: the plug-in puts its service object here.
class PluginRegistrar
{
public:
    PluginRegistrar(Engine &engine, QString name) : m_engine(engine), m_name(std::move(name)) {}

    const QString &name() const { return m_name; }
    Engine &engine() const { return m_engine; }
    void setService(std::shared_ptr<void> service);

private:
    Engine &m_engine;
    QString m_name;
};

// The engine: the plug-in registry, the root widget of the application and frame callbacks.
class Engine : public QObject
{
    Q_OBJECT
public:
    explicit Engine(EngineProject project, QObject *parent = nullptr);
    ~Engine() override;

    const EngineProject &project() const { return m_project; }

    PluginRegistrar &registrarForPlugin(const QString &name);
    QStringList registeredPlugins() const { return m_registrationOrder; }
    std::shared_ptr<void> service(const QString &pluginName) const;
    template<typename T>
    std::shared_ptr<T> serviceAs(const QString &pluginName) const
    {
        return std::static_pointer_cast<T>(service(pluginName));
    }

    // The application puts its root here; the view shows it.
    void setRootWidget(QWidget *root);
    QWidget *rootWidget() const;

    void setNextFrameCallback(std::function<void()> callback);
    void reloadSystemFonts();

    // Called by the view after it painted a frame.
    void frameDrawn();

    // The engine of the running application (the one the host created).
    static Engine *current();

signals:
    void rootWidgetChanged(QWidget *root);
    void systemFontsReloaded();

private:
    friend class PluginRegistrar;
    EngineProject m_project;
    std::map<QString, std::unique_ptr<PluginRegistrar>> m_registrars;
    std::map<QString, std::shared_ptr<void>> m_services;
    QStringList m_registrationOrder;
    QPointer<QWidget> m_root;
    std::function<void()> m_nextFrame;
};

} // namespace zelvanor::engine
