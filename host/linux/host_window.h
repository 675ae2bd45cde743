#pragma once

#include "engine/engine_project.h"

#include <QWidget>

#include <memory>

namespace zelvanor::engine {
class ViewController;
}

namespace zelvanor::host {

// The top-level window: created hidden, it starts the engine in itself and shows itself on
// the engine's first frame.
class HostWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HostWindow(engine::EngineProject project);
    ~HostWindow() override;

    // False with a reason when the view or the application cannot be created.
    bool create(QString *error);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    engine::EngineProject m_project;
    std::unique_ptr<engine::ViewController> m_controller;
};

} // namespace zelvanor::host
