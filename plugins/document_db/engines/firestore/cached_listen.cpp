#include "plugins/document_db/engines/firestore/cached_listen.h"

#include "plugins/document_db/engines/firestore/query_encoder.h"

#include <QTimer>

#include <functional>
#include <type_traits>
#include <utility>

namespace zelvanor::docdb::firestore {

namespace {

// How long a first result waits for the service before the cache's is shown.
constexpr int kFirstResultWaitMs = 3000;

struct Bridge
{
    std::optional<QuerySpec> query;
    Path document;
    ListenStream::Callbacks callbacks;
    bool released = false; // the first result may go out
    bool serverSeen = false;
    // The service's stream picks up where an earlier listener left it: its results are told
    // as changes to what the cache held for it, never as a whole.
    bool resumed = false;
    std::string resumeToken; // of the service's result being stored
    // The cache's first result, which a resumed stream starts from; kept until it has started.
    bool localSeen = false;
    bool streamStarted = false;
    std::optional<QList<DocumentSnapshot>> firstShown;
    std::function<void()> onFirstShown;
    bool inSync = false; // the service's stream has the current result: not from the cache
    bool stopped = false;
    std::optional<QuerySnapshot> heldQuery;
    std::optional<DocumentSnapshot> heldDocument;
    QTimer wait;
    Subscription local;
    Subscription refusals;

    bool touchedBy(const QList<Write> &writes) const
    {
        for (const Write &write : writes) {
            if (query ? write.document.parent() == query->collection : write.document == document)
                return true;
        }
        return false;
    }

    void deliver(QuerySnapshot snapshot)
    {
        snapshot.fromCache = !inSync;
        if (callbacks.onQuery)
            callbacks.onQuery(snapshot);
    }
    void deliver(DocumentSnapshot snapshot)
    {
        snapshot.fromCache = !inSync;
        if (callbacks.onDocument)
            callbacks.onDocument(snapshot);
    }

    void hold(const QuerySnapshot &snapshot) { heldQuery = snapshot; }
    void hold(const DocumentSnapshot &snapshot) { heldDocument = snapshot; }

    // None: the cache had no result to give, so there is nothing to resume from.
    void seen(std::optional<QList<DocumentSnapshot>> shown)
    {
        if (localSeen)
            return;
        localSeen = true;
        if (!streamStarted)
            firstShown = std::move(shown);
        if (onFirstShown)
            std::exchange(onFirstShown, {})();
    }

    void release()
    {
        if (released || stopped)
            return;
        released = true;
        wait.stop();
        if (heldQuery) {
            // Nothing before it went out: all of it is new to the listener.
            QuerySnapshot first = std::move(*heldQuery);
            heldQuery.reset();
            first.changes.clear();
            for (qsizetype i = 0; i < first.documents.size(); ++i)
                first.changes.append({DocumentChange::Type::Added, first.documents[i], -1, int(i)});
            deliver(std::move(first));
        }
        if (heldDocument) {
            DocumentSnapshot first = std::move(*heldDocument);
            heldDocument.reset();
            deliver(std::move(first));
        }
    }
};

// The target's identity in the cache: its encoded form, as the service receives it.
QByteArray targetKey(const ResourceNames &names, const std::optional<QuerySpec> &query,
                     const Path &document)
{
    if (!query)
        return QByteArray("document ") + names.documentName(document).c_str();
    const std::string encoded = encodeQuery(*query).SerializeAsString();
    return QByteArray("query ") + names.queryParent(query->collection).c_str() + ' ' +
           QByteArray(encoded.data(), qsizetype(encoded.size()));
}

// A target the service has sent in full before shows the cache's result at once.
QCoro::Task<void> releaseWhenSynced(std::shared_ptr<LocalCache> cache, QByteArray target,
                                    std::weak_ptr<Bridge> weak)
{
    bool synced = false;
    try {
        synced = co_await cache->isSynced(std::move(target));
    } catch (const DbError &) {
    }
    if (auto bridge = weak.lock(); bridge && synced)
        bridge->release();
}

// The service's stream starts where the last listener on the target left it, if one did: from
// the cache's first result for it (the point tells which of its documents are this client's
// estimates, and what the service had of them).
QCoro::Task<void> resumeThenStart(std::shared_ptr<LocalCache> cache, QByteArray target,
                                  std::optional<Path> collection, Path document,
                                  std::shared_ptr<ListenStream> stream, std::weak_ptr<Bridge> weak)
{
    std::optional<ResumePoint> point;
    try {
        point = co_await cache->resumePoint(std::move(target), std::move(collection),
                                            std::move(document));
    } catch (const DbError &error) {
        qWarning().noquote() << QStringLiteral("The local cache could not tell where to resume "
                                               "a listener; it listens from the start: ")
                             << error.message();
    }
    auto bridge = weak.lock();
    if (!bridge || bridge->stopped)
        co_return;
    auto begin = [weak, stream, point = std::move(point)]() {
        auto b = weak.lock();
        if (!b || b->stopped)
            return;
        if (point && b->firstShown) {
            b->resumed = true;
            // Put together on the stream's reader thread: with writes queued it is a pass
            // over every document shown.
            stream->resumeFrom(point->resumeToken,
                               [shown = std::move(*b->firstShown), point = *point]() {
                                   return documentsAtResume(shown, point);
                               });
        }
        b->firstShown.reset();
        b->streamStarted = true;
        stream->start();
    };
    if (!point || bridge->localSeen)
        begin();
    else
        bridge->onFirstShown = std::move(begin);
}

QCoro::Task<void> storeThenRelease(std::shared_ptr<LocalCache> cache, RemoteDocuments remote,
                                   std::weak_ptr<Bridge> weak)
{
    try {
        co_await cache->storeRemote(std::move(remote));
    } catch (const DbError &error) {
        qWarning().noquote() << QStringLiteral("The local cache could not keep the service's "
                                               "documents: ")
                             << error.message();
    }
    if (auto bridge = weak.lock())
        bridge->release();
}

RemoteDocuments remoteOf(const QuerySnapshot &snapshot, const QuerySpec &query, bool whole,
                         const QByteArray &target, const std::string &resumeToken)
{
    RemoteDocuments remote;
    remote.tokenTarget = target;
    remote.resumeToken = resumeToken;
    if (whole) {
        remote.documents = snapshot.documents;
        if (!query.limit)
            remote.wholeResult = query;
        remote.syncedTarget = target;
        return remote;
    }
    for (const DocumentChange &change : snapshot.changes) {
        DocumentSnapshot document = change.document;
        if (change.type == DocumentChange::Type::Removed)
            document = DocumentSnapshot{change.document.path, false, {}, {}};
        remote.documents.append(std::move(document));
    }
    return remote;
}

// What the service's stream does: its results go into the cache, which the listener hears.
ListenStream::Callbacks serverCallbacks(std::weak_ptr<Bridge> weak,
                                        std::shared_ptr<LocalCache> cache,
                                        std::shared_ptr<WriteQueue> queue,
                                        const std::optional<QuerySpec> &query,
                                        const QByteArray &target)
{
    std::weak_ptr<WriteQueue> weakQueue = queue;
    ListenStream::Callbacks server;
    if (query) {
        server.onQuery = [weak, cache, weakQueue, target,
                          spec = *query](const QuerySnapshot &snapshot) {
            auto b = weak.lock();
            if (!b || b->stopped)
                return;
            if (auto q = weakQueue.lock())
                q->serviceReachable();
            const bool whole = !b->serverSeen && !b->resumed;
            b->serverSeen = true;
            storeThenRelease(cache, remoteOf(snapshot, spec, whole, target, b->resumeToken), weak);
        };
    } else {
        server.onDocument = [weak, cache, weakQueue, target](const DocumentSnapshot &snapshot) {
            auto b = weak.lock();
            if (!b || b->stopped)
                return;
            if (auto q = weakQueue.lock())
                q->serviceReachable();
            storeThenRelease(
                cache, RemoteDocuments{{snapshot}, std::nullopt, target, target, b->resumeToken},
                weak);
        };
    }
    server.onResumeToken = [weak](const std::string &token) {
        if (auto b = weak.lock())
            b->resumeToken = token;
    };
    server.onInSync = [weak](bool current) {
        auto b = weak.lock();
        if (!b || b->stopped)
            return;
        b->inSync = current;
        if (!current)
            b->release(); // the service is not there to wait for
    };
    server.onError = [weak](const DbError &error) {
        auto b = weak.lock();
        if (!b || b->stopped)
            return;
        if (error.code() == ErrorCode::Unavailable) {
            // Out of reach: the cache answers meanwhile.
            b->release();
            return;
        }
        b->stopped = true;
        b->local.cancel();
        if (b->callbacks.onError)
            b->callbacks.onError(error);
    };
    return server;
}

} // namespace

Subscription listenThroughCache(std::shared_ptr<FirestoreClient> client,
                                std::shared_ptr<LocalCache> cache,
                                std::shared_ptr<WriteQueue> queue, std::optional<QuerySpec> query,
                                Path document, ListenStream::Callbacks callbacks)
{
    auto bridge = std::make_shared<Bridge>();
    bridge->query = query;
    bridge->document = document;
    bridge->callbacks = std::move(callbacks);
    std::weak_ptr<Bridge> weak = bridge;
    auto onLocalError = [weak](const DbError &error) {
        auto b = weak.lock();
        if (!b || b->stopped)
            return;
        b->seen(std::nullopt);
        if (b->callbacks.onError)
            b->callbacks.onError(error);
    };
    auto onLocal = [weak](const auto &snapshot) {
        auto b = weak.lock();
        if (!b || b->stopped)
            return;
        if constexpr (std::is_same_v<std::decay_t<decltype(snapshot)>, QuerySnapshot>)
            b->seen(snapshot.documents);
        else if (snapshot.exists)
            b->seen(QList<DocumentSnapshot>{snapshot});
        else
            b->seen(QList<DocumentSnapshot>{});
        if (b->released)
            b->deliver(snapshot);
        else
            b->hold(snapshot);
    };
    if (query)
        bridge->local = cache->view().listenQuery(*query, onLocal, onLocalError);
    else
        bridge->local = cache->view().listenDocument(document, onLocal, onLocalError);
    bridge->refusals = queue->watchRefusals([weak](const DbError &error,
                                                   const QList<Write> &writes) {
        if (auto b = weak.lock(); b && !b->stopped && b->touchedBy(writes) && b->callbacks.onError)
            b->callbacks.onError(error);
    });
    bridge->wait.setSingleShot(true);
    QObject::connect(&bridge->wait, &QTimer::timeout, [weak]() {
        if (auto b = weak.lock())
            b->release();
    });
    const QByteArray target = targetKey(client->names(), query, document);
    if (queue->offline()) {
        bridge->released = true;
    } else {
        bridge->wait.start(kFirstResultWaitMs);
        releaseWhenSynced(cache, target, weak);
    }

    ListenStream::Callbacks server = serverCallbacks(weak, cache, queue, query, target);
    auto stream =
        std::make_shared<ListenStream>(std::move(client), query, document, std::move(server));
    std::optional<Path> collection;
    if (query)
        collection = query->collection;
    resumeThenStart(cache, target, std::move(collection), std::move(document), stream, weak);
    return Subscription([bridge, stream]() {
        bridge->stopped = true;
        bridge->onFirstShown = {};
        bridge->wait.stop();
        bridge->local.cancel();
        bridge->refusals.cancel();
        stream->stop();
    });
}

} // namespace zelvanor::docdb::firestore
