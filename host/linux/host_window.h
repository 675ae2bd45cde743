#pragma once

#include "engine/engine_project.h"

#include <QWidget>

#include <chrono>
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

    // Waits, the window closed, until the engine's plug-ins have finished the writes they were
    // given (at most `limit`): after it the process may end without tearing anything down.
    // False when some work was still unfinished at the limit.
    bool finishPendingWork(std::chrono::milliseconds limit);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    engine::EngineProject m_project;
    std::unique_ptr<engine::ViewController> m_controller;
};

} // namespace zelvanor::host
