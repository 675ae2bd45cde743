#pragma once

#include "plugins/document_db/engines/sqlite/sqlite_connection.h"
#include "plugins/document_db/path.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <string>

namespace zelvanor::docdb::firestore {

// How far the service has brought one listen target: its resume token as of a result the
// cache has stored, and how the documents the service holds in the target changed with it.
struct TargetProgress
{
    QByteArray target;
    std::string resumeToken;
    // `joined` is the target's whole membership (the service sent its whole result).
    bool wholeMembership = false;
    QList<Path> joined;
    QList<Path> left;
};

// Where a later run picks a target up: the token and the documents the target held then.
struct StoredTarget
{
    std::string resumeToken;
    QList<Path> members;
};

// The listen targets' resume tokens and memberships in the cache's file, so that a listener
// started again after a restart asks the service only for what changed since. Used inside the
// cache's transactions on its worker thread.
class ListenTargets
{
public:
    static void createTables(sqlite::Connection &connection);
    static void save(sqlite::Connection &connection, const TargetProgress &progress);
    static std::optional<StoredTarget> load(sqlite::Connection &connection,
                                            const QByteArray &target);
};

} // namespace zelvanor::docdb::firestore
