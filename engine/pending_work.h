#pragma once

#include "engine/work_activity.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <vector>

namespace zelvanor::engine {

class Engine;

// The work an engine's plug-ins hold that the process must not end in the middle of (writes
// queued or on their way to a server), so that the host can end the process without tearing
// anything down once it is done. One per engine, living with it.
class PendingWork : public QObject
{
    Q_OBJECT
public:
    static PendingWork &of(Engine &engine);

    // How a plug-in tells where its work stands; asked on the GUI thread.
    using Check = std::function<WorkActivity()>;
    void addCheck(Check check);

    // Keeps the event loop turning, user input left aside, until the plug-ins' work and the
    // tasks on Qt's shared pool have all finished and their answers are delivered, the work
    // those answers start included, or until `limit` has passed. True when all finished.
    bool finish(std::chrono::milliseconds limit);

private:
    explicit PendingWork(Engine &engine);
    WorkActivity activity() const;

    std::vector<Check> m_checks;
};

} // namespace zelvanor::engine
