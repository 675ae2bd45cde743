#pragma once

#include "engine/work_activity.h"
#include "plugins/document_db/database_engine.h"
#include "plugins/document_db/engines/firestore/cache_records.h"
#include "plugins/document_db/engines/firestore/firestore_settings.h"

#include <map>
#include <memory>

namespace zelvanor::docdb::firestore {

class FirestoreClient;
class LocalCache;
class WriteQueue;

// Cloud Firestore (or its emulator) over gRPC, behind the database interface, with a local
// cache on disk (when the settings name a folder for it): reads and listeners are answered
// from it when the service cannot be reached, and a commit is applied to it at once and queued
// there until the service has it. A commit completes with the service's answer while the
// service can be reached, however slow it is; once it cannot (a call failed for want of a
// connection, or a probe found none), as soon as the commit is stored in the queue. Answers
// from the cache are marked `fromCache`.
class FirestoreEngine : public DatabaseEngine
{
public:
    explicit FirestoreEngine(FirestoreSettings settings);
    ~FirestoreEngine() override;

    QCoro::Task<DocumentSnapshot> getDocument(Path document) override;
    QCoro::Task<QuerySnapshot> runQuery(QuerySpec query) override;
    QCoro::Task<QuerySnapshot> runQueryOnServer(QuerySpec query) override;
    QCoro::Task<qint64> runCount(QuerySpec query) override;
    QCoro::Task<void> commit(QList<Write> writes) override;

    Subscription listenQuery(QuerySpec query, QueryListener onNext,
                             ErrorListener onError) override;
    Subscription listenDocument(Path document, DocumentListener onNext,
                                ErrorListener onError) override;

    // The signed-in user's cache file, and why the one found there was set aside (empty:
    // it was used); empty without a cache.
    QString cacheFile();
    QString cacheSetAsideReason();
    // Queued commits the service refused after their callers had been told they were stored.
    QCoro::Task<QList<RefusedCommit>> refusedCommits();

    // The commits started and whether one is still unfinished (retries, the settling of a lost
    // answer and the wait for a queued commit's answer included).
    WorkActivity activity() const;

    struct UserCache;

private:
    struct CommitCounts;
    class CommitInFlight;

    // The cache of the user last seen signed in.
    std::shared_ptr<UserCache> currentCache();
    // Learns who is signed in now, from the authorization the next call sends.
    QCoro::Task<void> learnUser();
    // The cache of whoever the next call goes out as.
    QCoro::Task<std::shared_ptr<UserCache>> cacheForCall();

    FirestoreSettings m_settings;
    std::shared_ptr<FirestoreClient> m_client;
    std::map<QString, std::shared_ptr<UserCache>> m_caches; // by cache file
    QString m_user;
    // Shared with the commits under way, which may outlive the engine.
    std::shared_ptr<CommitCounts> m_commits;
};

} // namespace zelvanor::docdb::firestore
