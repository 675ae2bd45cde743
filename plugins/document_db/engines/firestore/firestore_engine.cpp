/*
 * Implements the engine's reads, queries, counts, commits and listeners against the service,
 * routing each through a per-user local cache when the settings name a cache folder. Each call
 * first learns who is signed in from the authorization it will send, then picks the cache file for
 * that project and user; without one it goes straight to the service. Reads race the service call
 * against a reachability probe. An answer marks the user's write queue reachable and is stored in
 * the cache, while an Unavailable failure marks the queue unreachable and falls back to the cache.
 * Commits are validated, enqueued in the cache and awaited through the queue, or, without a cache,
 * sent directly through commitOnce.
 */
#include "plugins/document_db/engines/firestore/firestore_engine.h"

#include "plugins/document_db/engines/firestore/answer_wait.h"
#include "plugins/document_db/engines/firestore/cached_listen.h"
#include "plugins/document_db/engines/firestore/commit_outcome.h"
#include "plugins/document_db/engines/firestore/create_or_update.h"
#include "plugins/document_db/engines/firestore/firestore_client.h"
#include "plugins/document_db/engines/firestore/guarded_commit.h"
#include "plugins/document_db/engines/firestore/listen_stream.h"
#include "plugins/document_db/engines/firestore/local_cache.h"
#include "plugins/document_db/engines/firestore/query_encoder.h"
#include "plugins/document_db/engines/firestore/write_encoder.h"
#include "plugins/document_db/engines/firestore/write_queue.h"
#include "plugins/document_db/engines/sqlite/document_transforms.h"

#include <QDir>
#include <QRegularExpression>

#include <mutex>

#include <atomic>

namespace zelvanor::docdb::firestore {

namespace {

// Throws InvalidArgument before any cache or network work, so a bad path never reaches the service
// or the queue.
void checkDocumentPath(const Path &path)
{
    if (!path.isDocument())
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("not a document path: ") + path.toString());
}

// The same guard for query collections; runQuery, runQueryOnServer and runCount call it before
// anything else.
void checkCollectionPath(const Path &path)
{
    if (!path.isCollection())
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("not a collection path: ") + path.toString());
}

// Filled inside serverQuery's gRPC lambda with raw documents, so decoding happens only after the
// call's status has been checked.
struct QueryRows
{
    QList<v1::Document> documents;
};

// Holds the last "count" aggregate seen on the stream; it stays 0 if no response carries that
// alias.
struct CountResult
{
    qint64 count = 0;
};

} // namespace

// One user's cache and the queue that sends its commits, shared by every engine in the process
// that resolves to the same cache file.
struct FirestoreEngine::UserCache
{
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<WriteQueue> queue;
};

namespace {

// A project's or user's id as part of a file name: ids of the service's own are letters and
// digits; anything else is spelled out so that no id can reach outside the cache folder.
QString fileNamePart(const QString &id)
{
    // Allows 1 to 128 of these characters, so the empty id and longer ids are spelled out too: ""
    // becomes "x", and "a.b" becomes "x612e62".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    if (plain.match(id).hasMatch())
        return id;
    // Hex digits contain no separator or dot, so an encoded part cannot name a parent folder.
    return QStringLiteral("x") + QString::fromLatin1(id.toUtf8().toHex());
}

// One cache per file in a process: engines of one user share its documents and its queue.
std::shared_ptr<FirestoreEngine::UserCache>
sharedCache(const QString &file, const QString &owner,
            const std::shared_ptr<FirestoreClient> &client, const QString &user)
{
    static std::mutex mutex;
    // Weak pointers: the registry does not keep a cache alive, and once every engine drops one,
    // the next request builds a new one.
    static std::map<QString, std::weak_ptr<FirestoreEngine::UserCache>> caches;
    std::lock_guard lock(mutex);
    // operator[] inserts an empty entry for an unseen file, and lock() on an empty or expired
    // entry yields null, so both cases fall through to building.
    if (auto existing = caches[file].lock())
        return existing;
    auto made = std::make_shared<FirestoreEngine::UserCache>();
    // Any DbError thrown while opening the cache propagates to currentCache, which catches it.
    made->cache = std::make_shared<LocalCache>(file, owner);
    // Only the first engine to ask for a file supplies the client and user the queue sends with;
    // later engines reuse that queue as it is.
    made->queue = std::make_shared<WriteQueue>(client, made->cache, user);
    // Started before it is published in the map, so every holder gets a running queue.
    made->queue->start();
    caches[file] = made;
    return made;
}

QCoro::Task<DocumentSnapshot> serverGet(std::shared_ptr<FirestoreClient> client, Path document);
QCoro::Task<QuerySnapshot> serverQuery(std::shared_ptr<FirestoreClient> client, QuerySpec query);

// Only Unavailable counts as a lost connection; the callers rethrow every other code unchanged.
bool unreachable(const DbError &error)
{
    return error.code() == ErrorCode::Unavailable;
}

// Raised when the probe finds no connection before the call answers, so that case joins the same
// Unavailable handling as a failed call.
DbError outOfReach()
{
    return DbError(ErrorCode::Unavailable,
                   QStringLiteral("the service cannot be reached (no connection could be made)"));
}

} // namespace

// started only grows; unfinished rises and falls with CommitInFlight and feeds the busy flag of
// activity().
struct FirestoreEngine::CommitCounts
{
    std::atomic<quint64> started = 0;
    std::atomic<int> unfinished = 0;
};

// A commit counts as unfinished from its start until its coroutine ends, however it ends.
class FirestoreEngine::CommitInFlight
{
public:
    explicit CommitInFlight(std::shared_ptr<CommitCounts> counts) : m_counts(std::move(counts))
    {
        ++m_counts->started;
        ++m_counts->unfinished;
    }
    // Not copyable: a copy would decrement once more than the constructor incremented.
    CommitInFlight(const CommitInFlight &) = delete;
    CommitInFlight &operator=(const CommitInFlight &) = delete;
    ~CommitInFlight() { --m_counts->unfinished; }

private:
    std::shared_ptr<CommitCounts> m_counts;
};

// m_settings is declared before m_client, so it copies settings before the move hands them to the
// client; swapping those two declarations would leave m_settings holding moved-from values.
FirestoreEngine::FirestoreEngine(FirestoreSettings settings)
    : m_settings(settings), m_client(std::make_shared<FirestoreClient>(std::move(settings))),
      m_commits(std::make_shared<CommitCounts>())
{
}

WorkActivity FirestoreEngine::activity() const
{
    // The two loads are separate, so a commit may start or end between them; the pair is not one
    // atomic snapshot.
    return {m_commits->started.load(), m_commits->unfinished.load() > 0};
}

FirestoreEngine::~FirestoreEngine() = default;

std::shared_ptr<FirestoreEngine::UserCache> FirestoreEngine::currentCache()
{
    // An empty folder means no cache at all, and every call then goes straight to the service.
    if (m_settings.cacheFolder.isEmpty())
        return nullptr;
    // The emulator owner always uses one cache, whatever token was seen.
    const QString user = m_settings.credentials == FirestoreSettings::Credentials::EmulatorOwner
                             ? QStringLiteral("owner")
                             : m_user;
    // Example: project "demo" and user "u1" give <cacheFolder>/demo/u1.sqlite; with nobody signed
    // in, <cacheFolder>/demo/signed-out.sqlite.
    const QString name = user.isEmpty() ? QStringLiteral("signed-out") : fileNamePart(user);
    const QString file = QDir(m_settings.cacheFolder)
                             .filePath(fileNamePart(m_settings.projectId) + QLatin1Char('/') +
                                       name + QStringLiteral(".sqlite"));
    // The engine keeps a strong reference for each file it has used, so a user's cache and queue
    // stay open for the engine's lifetime even after another user signs in.
    auto &slot = m_caches[file];
    if (!slot) {
        try {
            slot =
                sharedCache(file, m_settings.projectId + QLatin1Char('/') + user, m_client, user);
        } catch (const DbError &error) {
            qWarning().noquote()
                << QStringLiteral("No local cache at %1: %2").arg(file, error.message());
            // Drops the empty slot operator[] created; callers given null go straight to the
            // service.
            m_caches.erase(file);
            return nullptr;
        }
    }
    return slot;
}

QCoro::Task<void> FirestoreEngine::learnUser()
{
    if (m_settings.cacheFolder.isEmpty())
        co_return;
    auto client = m_client;
    std::string authorization;
    try {
        authorization = co_await client->authorization();
    } catch (...) {
        co_return; // not known now: the last user's cache stays in use
    }
    m_user = userOfAuthorization(authorization);
}

QCoro::Task<std::shared_ptr<FirestoreEngine::UserCache>> FirestoreEngine::cacheForCall()
{
    // Learning first means that a sign-in or sign-out since the previous call switches the cache
    // this call uses.
    co_await learnUser();
    co_return currentCache();
}

QString FirestoreEngine::cacheFile()
{
    // Uses the last user seen without asking for a token, so it may name a previous user's file
    // until a call has run.
    const auto user = currentCache();
    return user ? user->cache->file() : QString();
}

QString FirestoreEngine::cacheSetAsideReason()
{
    const auto user = currentCache();
    return user ? user->cache->setAsideReason() : QString();
}

QCoro::Task<QList<RefusedCommit>> FirestoreEngine::refusedCommits()
{
    const auto user = currentCache();
    if (!user)
        co_return QList<RefusedCommit>();
    auto cache = user->cache;
    co_return co_await cache->refusedCommits();
}

QCoro::Task<DocumentSnapshot> FirestoreEngine::getDocument(Path document)
{
    checkDocumentPath(document);
    const auto user = co_await cacheForCall();
    // No cache, or it could not be opened: the service's answer or error is returned as it is,
    // with no fallback.
    if (!user) {
        auto direct = serverGet(m_client, document);
        co_return co_await std::move(direct);
    }
    auto cache = user->cache;
    auto queue = user->queue;
    // While the queue holds the service unreachable, a cached document is returned without trying
    // the service; a document the cache lacks still gets one server attempt.
    if (queue->offline()) {
        auto local = cache->view().getDocument(document);
        DocumentSnapshot cached = co_await std::move(local);
        if (cached.exists) {
            cached.fromCache = true;
            co_return cached;
        }
    }
    std::optional<DbError> failure;
    try {
        // The get is raced against a reachability probe; an empty result means the probe found no
        // connection first.
        auto fetched = answeredWhileReachable(serverGet(m_client, document), m_client->probe());
        const std::optional<DocumentSnapshot> remote = co_await std::move(fetched);
        if (!remote)
            throw outOfReach();
        // An answer proves the service reachable, letting a waiting queue resume sending.
        queue->serviceReachable();
        // Stored as a single document with no whole-query result, so it never marks a collection
        // as fully known.
        auto stored = cache->storeRemote(RemoteDocuments{{*remote}, std::nullopt});
        co_await std::move(stored);
    } catch (const DbError &error) {
        // Errors other than Unavailable, such as a refused permission, reach the caller unchanged.
        if (!unreachable(error))
            throw;
        queue->serviceUnreachable();
        failure = error;
    }
    // Read back through the cache: this client's queued commits show in it.
    auto local = cache->view().getDocument(document);
    DocumentSnapshot answer = co_await std::move(local);
    if (failure) {
        // A document the cache does not hold may well exist: only the service could say.
        if (!answer.exists)
            throw *failure;
        answer.fromCache = true;
    }
    co_return answer;
}

namespace {

// Asks for exactly one document; only a found entry on the stream fills the out value.
QCoro::Task<DocumentSnapshot> serverGet(std::shared_ptr<FirestoreClient> client, Path document)
{
    v1::BatchGetDocumentsRequest request;
    request.set_database(client->names().database());
    request.add_documents(client->names().documentName(document));
    auto task = client->unary<std::optional<v1::Document>>(
        [request](v1::Firestore::Stub &stub, grpc::ClientContext &context,
                  std::optional<v1::Document> &out) {
            auto reader = stub.BatchGetDocuments(&context, request);
            v1::BatchGetDocumentsResponse response;
            while (reader->Read(&response)) {
                if (response.has_found())
                    out = response.found();
            }
            return reader->Finish();
        });
    const auto [status, found] = co_await std::move(task);
    if (!status.ok())
        throw errorFromStatus(status);
    // A missing document comes back as a snapshot holding only its path, with its other fields
    // left at their defaults.
    if (!found) {
        DocumentSnapshot missing;
        missing.path = document;
        co_return missing;
    }
    co_return decodeDocument(client->names(), *found);
}

QCoro::Task<QuerySnapshot> serverQuery(std::shared_ptr<FirestoreClient> client, QuerySpec query)
{
    v1::RunQueryRequest request;
    request.set_parent(client->names().queryParent(query.collection));
    *request.mutable_structured_query() = encodeQuery(query);
    auto task = client->unary<QueryRows>(
        [request](v1::Firestore::Stub &stub, grpc::ClientContext &context, QueryRows &out) {
            auto reader = stub.RunQuery(&context, request);
            v1::RunQueryResponse response;
            while (reader->Read(&response)) {
                // Responses carrying no document are skipped.
                if (response.has_document())
                    out.documents.append(response.document());
            }
            return reader->Finish();
        });
    const auto [status, rows] = co_await std::move(task);
    if (!status.ok())
        throw errorFromStatus(status);
    QuerySnapshot snapshot;
    for (const v1::Document &document : rows.documents) {
        snapshot.documents.append(decodeDocument(client->names(), document));
        // Every row is reported as Added, with old index -1 and its position as new index: the
        // third row gets index 2.
        snapshot.changes.append({DocumentChange::Type::Added, snapshot.documents.last(), -1,
                                 int(snapshot.documents.size() - 1)});
    }
    co_return snapshot;
}

} // namespace

QCoro::Task<QuerySnapshot> FirestoreEngine::runQuery(QuerySpec query)
{
    checkCollectionPath(query.collection);
    const auto user = co_await cacheForCall();
    if (!user) {
        auto direct = serverQuery(m_client, query);
        co_return co_await std::move(direct);
    }
    auto cache = user->cache;
    auto queue = user->queue;
    QuerySnapshot answer;
    // Unlike getDocument, an offline queue skips the service entirely here and answers with
    // whatever the cache holds.
    bool offline = queue->offline();
    if (!offline) {
        try {
            auto fetched = answeredWhileReachable(serverQuery(m_client, query), m_client->probe());
            std::optional<QuerySnapshot> remote = co_await std::move(fetched);
            if (!remote)
                throw outOfReach();
            answer = std::move(*remote);
            queue->serviceReachable();
        } catch (const DbError &error) {
            if (!unreachable(error))
                throw;
            queue->serviceUnreachable();
            // Only flags the fallback below; no server answer is used.
            offline = true;
        }
    }
    if (offline) {
        auto local = cache->view().runQuery(query);
        QuerySnapshot cached = co_await std::move(local);
        cached.fromCache = true;
        co_return cached;
    }
    RemoteDocuments remote{answer.documents, std::nullopt};
    // Only an unlimited result is handed over as the whole answer to the query; with a limit, more
    // documents may match, so the cache gets just the rows.
    if (!query.limit)
        remote.wholeResult = query;
    auto stored = cache->storeRemote(std::move(remote));
    co_await std::move(stored);
    // This client's commits the service has not confirmed yet show in the cache's answer.
    auto queuedHere = cache->hasQueuedIn(query.collection);
    if (co_await std::move(queuedHere)) {
        auto local = cache->view().runQuery(query);
        co_return co_await std::move(local);
    }
    // With no queued commits in the collection, the service's answer is returned as it is, not
    // marked fromCache.
    co_return answer;
}

// Never answered from the cache; the user's queue is only told whether the service answered.
QCoro::Task<QuerySnapshot> FirestoreEngine::runQueryOnServer(QuerySpec query)
{
    checkCollectionPath(query.collection);
    const auto user = co_await cacheForCall();
    if (!user) {
        auto direct = serverQuery(m_client, std::move(query));
        co_return co_await std::move(direct);
    }
    auto queue = user->queue;
    try {
        auto fetched =
            answeredWhileReachable(serverQuery(m_client, std::move(query)), m_client->probe());
        std::optional<QuerySnapshot> remote = co_await std::move(fetched);
        if (!remote)
            throw outOfReach();
        // An answer proves the service back: a queue waiting to retry goes now.
        queue->serviceReachable();
        co_return std::move(*remote);
    } catch (const DbError &error) {
        // Only Unavailable marks the queue, but every error, Unavailable included, is rethrown.
        if (unreachable(error))
            queue->serviceUnreachable();
        throw;
    }
}

QCoro::Task<qint64> FirestoreEngine::runCount(QuerySpec query)
{
    checkCollectionPath(query.collection);
    // Counted by the service only, as the platform's client does.
    if (const auto user = currentCache(); user && user->queue->offline())
        throw DbError(ErrorCode::Unavailable, QStringLiteral("the service cannot be reached"));
    v1::RunAggregationQueryRequest request;
    request.set_parent(m_client->names().queryParent(query.collection));
    auto *aggregation = request.mutable_structured_aggregation_query();
    *aggregation->mutable_structured_query() = encodeQuery(query);
    auto *count = aggregation->add_aggregations();
    count->set_alias("count");
    // Setting the empty count message selects a count aggregation under the alias read back below.
    count->mutable_count();
    auto client = m_client;
    auto task = client->unary<CountResult>(
        [request](v1::Firestore::Stub &stub, grpc::ClientContext &context, CountResult &out) {
            auto reader = stub.RunAggregationQuery(&context, request);
            v1::RunAggregationQueryResponse response;
            while (reader->Read(&response)) {
                const auto &fields = response.result().aggregate_fields();
                const auto it = fields.find("count");
                // Each response carrying the alias overwrites the count, so the last one wins.
                if (it != fields.end())
                    out.count = it->second.integer_value();
            }
            return reader->Finish();
        });
    const auto [status, result] = co_await std::move(task);
    if (!status.ok())
        throw errorFromStatus(status);
    co_return result.count;
}

namespace {

QCoro::Task<grpc::Status> commitOnce(std::shared_ptr<FirestoreClient> client,
                                     v1::CommitRequest request)
{
    // Writes whose resend is unsafe take the guarded path, which pins document versions before
    // sending.
    if (resendKind(request) == Resend::Unsafe) {
        auto guarded = commitGuarded(client, std::move(request));
        co_return co_await std::move(guarded);
    }
    auto task = client->commit(request);
    grpc::Status status = co_await std::move(task);
    // A lost answer is not a refusal: the commit may have landed.
    if (isUnknownOutcome(status)) {
        auto settle = settleUnknownOutcome(client, std::move(request), std::move(status));
        status = co_await std::move(settle);
    }
    co_return status;
}

} // namespace

QCoro::Task<void> FirestoreEngine::commit(QList<Write> writes)
{
    // Constructed first, so a commit counts as started and unfinished even when a path check below
    // throws; its destructor ends it on every exit.
    const CommitInFlight inFlight(m_commits);
    v1::CommitRequest request;
    request.set_database(m_client->names().database());
    // Every path is checked and encoded before the cache is chosen, so both routes refuse a bad
    // path alike; the encoded request is used only on the direct route.
    for (const Write &write : writes) {
        checkDocumentPath(write.document);
        *request.add_writes() = encodeWrite(m_client->names(), write);
    }
    const auto user = co_await cacheForCall();
    if (user) {
        // Refused here as the service would, before the cache takes anything of it.
        sqlite::validateWrites(writes);
        auto queue = user->queue;
        auto queued = user->cache->enqueue(std::move(writes));
        const qint64 seq = co_await std::move(queued);
        // Waits until the queue settles the commit with this sequence number.
        co_await queue->settle(seq);
        co_return;
    }
    // Without a cache, commitOnce is the sender given to commitInPlaceOfStored, along with both
    // the plain writes and the encoded request.
    auto sending =
        commitInPlaceOfStored(m_client, std::move(writes), std::move(request), &commitOnce);
    const grpc::Status status = co_await std::move(sending);
    if (!status.ok())
        throw errorFromStatus(status);
}

namespace {

// A listener that cannot start hears why on its callback, after the caller has its handle.
Subscription refuse(const DbError &error, ErrorListener onError)
{
    // The QObject gives the queued call a context on the calling thread; if the subscription is
    // cancelled or dropped first, Qt discards the pending call and onError never runs.
    auto context = std::make_shared<QObject>();
    QMetaObject::invokeMethod(
        context.get(),
        [onError, error]() {
            if (onError)
                onError(error);
        },
        Qt::QueuedConnection);
    // The subscription holds the only strong reference, so resetting it deletes the context.
    return Subscription([context]() mutable { context.reset(); });
}

} // namespace

Subscription FirestoreEngine::listenQuery(QuerySpec query, QueryListener onNext,
                                          ErrorListener onError)
{
    // An invalid path is reported through onError rather than thrown, because the caller expects a
    // handle back.
    if (!query.collection.isCollection())
        return refuse(
            DbError(ErrorCode::InvalidArgument,
                    QStringLiteral("not a collection path: ") + query.collection.toString()),
            std::move(onError));
    // Listeners use the last user seen, without learning who is signed in now.
    if (const auto user = currentCache())
        return listenThroughCache(
            m_client, user->cache, user->queue, std::move(query), Path(),
            ListenStream::Callbacks{std::move(onNext), {}, std::move(onError)});
    auto stream = std::make_shared<ListenStream>(
        m_client, query, Path(),
        ListenStream::Callbacks{std::move(onNext), {}, std::move(onError)});
    stream->start();
    // The lambda's copy keeps the stream alive until the subscription is released; stopping it is
    // the only cleanup.
    return Subscription([stream]() { stream->stop(); });
}

Subscription FirestoreEngine::listenDocument(Path document, DocumentListener onNext,
                                             ErrorListener onError)
{
    if (!document.isDocument())
        return refuse(DbError(ErrorCode::InvalidArgument,
                              QStringLiteral("not a document path: ") + document.toString()),
                      std::move(onError));
    // Mirrors listenQuery: no query, the document path, and only the document callback set.
    if (const auto user = currentCache())
        return listenThroughCache(
            m_client, user->cache, user->queue, std::nullopt, std::move(document),
            ListenStream::Callbacks{{}, std::move(onNext), std::move(onError)});
    auto stream = std::make_shared<ListenStream>(
        m_client, std::nullopt, document,
        ListenStream::Callbacks{{}, std::move(onNext), std::move(onError)});
    stream->start();
    return Subscription([stream]() { stream->stop(); });
}

} // namespace zelvanor::docdb::firestore
