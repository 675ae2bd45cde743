/*
 * Keeps each listen target's resume token and document membership in two SQLite tables, so a later
 * run can pick the target up. `firestore_resume` maps the target's bytes to a row id and its
 * token, and `firestore_target_documents` lists the member paths under that id. `save` upserts the
 * token and then changes the membership by that id. `load` reads both back and treats a missing
 * row or an empty token as nothing stored.
 */
#include "plugins/document_db/engines/firestore/listen_targets.h"

namespace zelvanor::docdb::firestore {

using sqlite::Connection;
using sqlite::Statement;

void ListenTargets::createTables(Connection &connection)
{
    connection.execute("CREATE TABLE IF NOT EXISTS firestore_resume ("
                       " id INTEGER PRIMARY KEY, target BLOB NOT NULL UNIQUE,"
                       " token BLOB NOT NULL)");
    // The primary key (target_id, path) keeps each path at most once per target and lets one
    // target's members be found or deleted by its id alone.
    connection.execute("CREATE TABLE IF NOT EXISTS firestore_target_documents ("
                       " target_id INTEGER NOT NULL, path TEXT NOT NULL,"
                       " PRIMARY KEY (target_id, path)) WITHOUT ROWID");
}

void ListenTargets::save(Connection &connection, const TargetProgress &progress)
{
    const QByteArray token(progress.resumeToken.data(), qsizetype(progress.resumeToken.size()));
    {
        // On conflict the existing row is updated in place, so its id stays the same and the
        // membership rows already stored under it still belong to it.
        Statement upsert(connection, "INSERT INTO firestore_resume (target, token) VALUES (?1, ?2)"
                                     " ON CONFLICT (target) DO UPDATE SET token = excluded.token");
        upsert.bindBlob(1, progress.target).bindBlob(2, token).run();
    }
    // The id is looked up by target afterwards, so the same query serves whether the row was just
    // inserted or updated.
    Statement select(connection, "SELECT id FROM firestore_resume WHERE target = ?1");
    select.bindBlob(1, progress.target);
    if (!select.step())
        return;
    const qint64 id = select.columnInteger(0);
    // With the whole membership sent, the old rows are cleared first; a document that left the
    // target is then dropped even though `left` does not list it.
    if (progress.wholeMembership) {
        Statement clear(connection, "DELETE FROM firestore_target_documents WHERE target_id = ?1");
        clear.bind(1, id).run();
    }
    if (!progress.joined.isEmpty()) {
        // OR IGNORE makes a path that is already a member a no-op rather than a key violation.
        Statement join(connection, "INSERT OR IGNORE INTO firestore_target_documents "
                                   "(target_id, path) VALUES (?1, ?2)");
        for (const Path &path : progress.joined) {
            join.reset();
            join.bind(1, id).bind(2, path.toString()).run();
        }
    }
    // Leaves run after joins, so a path listed in both `joined` and `left` ends up absent.
    if (!progress.left.isEmpty()) {
        Statement leave(connection,
                        "DELETE FROM firestore_target_documents WHERE target_id = ?1 AND path = ?2");
        for (const Path &path : progress.left) {
            leave.reset();
            leave.bind(1, id).bind(2, path.toString()).run();
        }
    }
}

std::optional<StoredTarget> ListenTargets::load(Connection &connection, const QByteArray &target)
{
    Statement select(connection, "SELECT id, token FROM firestore_resume WHERE target = ?1");
    select.bindBlob(1, target);
    if (!select.step())
        return std::nullopt;
    const qint64 id = select.columnInteger(0);
    const QByteArray token = select.columnBlobView(1);
    StoredTarget stored;
    stored.resumeToken.assign(token.constData(), size_t(token.size()));
    // An empty token counts as no resume point, and the members are not read.
    if (stored.resumeToken.empty())
        return std::nullopt;
    Statement members(connection, "SELECT path FROM firestore_target_documents WHERE target_id = ?1");
    members.bind(1, id);
    while (members.step())
        stored.members.append(Path::parse(members.columnText(0)));
    return stored;
}

} // namespace zelvanor::docdb::firestore
