#pragma once

#include <QString>

struct sqlite3;

namespace zelvanor::testing {

// Another connection to a database file holding its write lock, as another program in the middle
// of a commit does: this program's commits wait (within the file's busy timeout) until the lock
// is released. Lets a test look at what a screen shows while its write is under way.
class HeldWriteLock
{
public:
    explicit HeldWriteLock(const QString &file);
    ~HeldWriteLock();
    HeldWriteLock(const HeldWriteLock &) = delete;
    HeldWriteLock &operator=(const HeldWriteLock &) = delete;

    bool held() const { return m_held; }
    void release();

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

} // namespace zelvanor::testing
