#include "engine/pending_work.h"

#include "engine/engine.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace zelvanor::engine {

PendingWork::PendingWork(Engine &engine) : QObject(&engine) {}

PendingWork &PendingWork::of(Engine &engine)
{
    if (auto *existing = engine.findChild<PendingWork *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new PendingWork(engine);
}

void PendingWork::addCheck(Check check)
{
    m_checks.push_back(std::move(check));
}

WorkActivity PendingWork::activity() const
{
    // Files written on Qt's shared pool (a report's PDF, the password seal's key) count too.
    WorkActivity total{0, QThreadPool::globalInstance()->activeThreadCount() > 0};
    for (const Check &check : m_checks)
        total += check();
    return total;
}

bool PendingWork::finish(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const WorkActivity before = activity();
        // Delivers the answers of the work finished so far; what resumes on them may start more.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const WorkActivity after = activity();
        // Nothing running before the pass and nothing started in it: every answer is delivered.
        if (!before.pending && before == after)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (after.pending)
            QThread::msleep(1);
    }
}

} // namespace zelvanor::engine
