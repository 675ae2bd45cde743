/*
 * Opens a second connection and takes the write lock with BEGIN IMMEDIATE. The lock is kept until
 * release or destruction rolls the open transaction back.
 */
#include "tests/support/held_write_lock.h"

#include <sqlite3.h>

namespace zelvanor::testing {

HeldWriteLock::HeldWriteLock(const QString &file)
{
    // If the open fails, m_held stays false and held() reports that the lock was not taken.
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return;
    // Lets BEGIN IMMEDIATE wait up to five seconds for another writer instead of failing at once.
    sqlite3_busy_timeout(m_db, 5000);
    m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

HeldWriteLock::~HeldWriteLock()
{
    release();
    sqlite3_close(m_db);
}

void HeldWriteLock::release()
{
    if (m_held)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_held = false;
}

} // namespace zelvanor::testing
