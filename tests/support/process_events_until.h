#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

namespace zelvanor::testing {

// Runs the event loop until `done` holds or `seconds` pass; returns whether it holds.
inline bool processEventsUntil(const std::function<bool()> &done, int seconds = 20)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

} // namespace zelvanor::testing
