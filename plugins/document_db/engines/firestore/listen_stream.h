#pragma once

#include "plugins/document_db/database_engine.h"
#include "plugins/document_db/engines/firestore/firestore_client.h"
#include "plugins/document_db/engines/firestore/watch_state.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <mutex>

namespace zelvanor::docdb::firestore {

// Carries one stream's responses from its reader thread to the listener's thread, and stops
// doing so once the listener has closed it.
class StreamMailbox;

// One live query or document: a Listen stream read on a thread of its own, which also applies
// its responses (a large result is decoded and sorted there), consistent results handed to the
// callbacks on the listener's thread. A dropped
// stream is opened again with the last resume token (from scratch after the service that had
// answered was unreachable), waiting longer after each failure; when
// the first attempt to reopen it fails, the error callback hears of it, and results flow again
// once the service is back. A probe that finds the service out of reach ends the stream at
// once: a quiet stream on a dead connection would otherwise wait for the next ping.
class ListenStream : public std::enable_shared_from_this<ListenStream>
{
public:
    struct Callbacks
    {
        std::function<void(const QuerySnapshot &)> onQuery;
        std::function<void(const DocumentSnapshot &)> onDocument;
        ErrorListener onError;
        // True each time the service has sent the whole current result (with or without
        // changes), false when the stream that did so is lost.
        std::function<void(bool)> onInSync;
        // The resume token of the result told next, just before it.
        std::function<void(const std::string &)> onResumeToken;
    };

    ListenStream(std::shared_ptr<FirestoreClient> client, std::optional<QuerySpec> query,
                 Path document, Callbacks callbacks);
    ~ListenStream();

    // Before start(): the first stream resumes the target where an earlier listener left it
    // (see WatchState::resumeFrom).
    void resumeFrom(std::string resumeToken, std::function<QList<DocumentSnapshot>()> documents);
    void start();
    void stop();

    struct SharedWatch;
    // What the reader thread made of an answer.
    struct Outcome
    {
        WatchState::Step step = WatchState::Step::None;
        bool current = false;
        bool deliveredBefore = false;
        std::optional<QuerySnapshot> snapshot; // Snapshot
        std::string resumeToken;               // Snapshot
        std::optional<DbError> error;          // Error
    };

private:
    QCoro::Task<void> open();
    // A new stream follows the target from now on; returns its generation.
    quint64 nextGeneration(bool fromScratch);
    void onOutcome(quint64 generation, const Outcome &outcome);
    void onEnded(quint64 generation, const grpc::Status &status);
    void deliver(const Outcome &outcome);
    void fail(const DbError &error);
    void reopenLater();
    void onSilence();
    void inSync(bool current);
    void closeMailbox();
    v1::ListenRequest request() const;

    std::shared_ptr<FirestoreClient> m_client;
    std::optional<QuerySpec> m_query;
    Path m_document;
    Callbacks m_callbacks;
    std::shared_ptr<SharedWatch> m_watch;
    QObject m_context; // lives on the listener's thread; responses are queued to it
    QTimer m_retryTimer;
    QTimer m_silenceTimer; // a stream the service never answers is given up and reopened
    std::shared_ptr<StreamMailbox> m_mailbox;
    Subscription m_lostWatch;
    quint64 m_generation = 0;
    int m_failures = 0;
    bool m_stopped = false;
    bool m_errorReported = false;
    bool m_inSync = false;
    bool m_answered = false; // the service has answered a stream of this listener
};

} // namespace zelvanor::docdb::firestore
