#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zelvanor::host {

// SIGTERM and SIGINT end the program the way closing its window does, so the engine shuts down
// and every write it has accepted is committed, rather than the process dying mid-write. The
// signal handler only writes a byte to a pipe; the event loop reads it and runs `onSignal`.
class TerminationSignals : public QObject
{
public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zelvanor::host
