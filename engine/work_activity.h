#pragma once

#include <QtGlobal>

namespace zelvanor {

// Where a worker stands with the work handed to it (writes queued, commits on their way to a
// server): how many pieces it was ever given, and whether any is still unfinished. The count
// shows that new work came in between two looks, even when it finished meanwhile.
struct WorkActivity
{
    quint64 started = 0;
    bool pending = false;

    WorkActivity &operator+=(const WorkActivity &other)
    {
        started += other.started;
        pending = pending || other.pending;
        return *this;
    }
    bool operator==(const WorkActivity &) const = default;
};

} // namespace zelvanor
