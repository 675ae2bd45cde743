#include "plugins/document_db/engines/firestore/listen_stream.h"

#include "plugins/document_db/engines/firestore/query_encoder.h"

#include <chrono>
#include <thread>

namespace zelvanor::docdb::firestore {

class StreamMailbox
{
public:
    explicit StreamMailbox(QObject *context) : m_context(context) {}

    template <typename F>
    void post(F &&function)
    {
        std::lock_guard lock(m_mutex);
        if (m_context)
            QMetaObject::invokeMethod(m_context, std::forward<F>(function), Qt::QueuedConnection);
    }

    void close()
    {
        std::lock_guard lock(m_mutex);
        m_context = nullptr;
        if (m_call)
            m_call->TryCancel();
    }

    // Returns false when the mailbox was closed before the call started.
    bool attach(grpc::ClientContext *call)
    {
        std::lock_guard lock(m_mutex);
        m_call = call;
        return m_context != nullptr;
    }

    void detach()
    {
        std::lock_guard lock(m_mutex);
        m_call = nullptr;
    }

private:
    std::mutex m_mutex;
    QObject *m_context;
    grpc::ClientContext *m_call = nullptr;
};

// The target's state, followed on the stream's reader thread (decoding and sorting a large
// result there, not on the listener's thread) and reset from the listener's thread when a new
// stream starts: a reader of an older stream finds a later generation and stops.
struct ListenStream::SharedWatch
{
    SharedWatch(const ResourceNames &resources, const std::optional<QuerySpec> &query)
        : names(resources), state(names, query)
    {
    }

    std::mutex mutex;
    // A copy the state reads: the client may be gone before a reader thread ends (and must
    // not end on one).
    const ResourceNames names;
    WatchState state;
    quint64 generation = 0;
};

namespace {

constexpr int kFirstRetryMs = 250;
constexpr int kLongestRetryMs = 10000;
// The service answers a new listen target at once; a stream silent this long is stuck (a
// service still starting up can accept the connection and never reply).
constexpr int kSilenceMs = 15000;
// While the target is not current yet, how often the listener's thread hears that answers
// still come (each restarts its wait for the stream).
constexpr auto kActivityEvery = std::chrono::milliseconds(500);

using Outcome = ListenStream::Outcome;

// Applies one answer; what the listener's thread must hear of it, if anything.
std::optional<Outcome> follow(WatchState &state, const v1::ListenResponse &response,
                              std::chrono::steady_clock::time_point &lastHeard)
{
    Outcome outcome;
    outcome.step = state.apply(response);
    outcome.current = state.isCurrent();
    const auto now = std::chrono::steady_clock::now();
    switch (outcome.step) {
    case WatchState::Step::Snapshot:
        outcome.deliveredBefore = state.hasDelivered();
        outcome.snapshot = state.takeSnapshot();
        outcome.resumeToken = state.resumeToken();
        break;
    case WatchState::Step::Error: outcome.error = state.error(); break;
    case WatchState::Step::Restart: break;
    case WatchState::Step::None:
        if (outcome.current || now - lastHeard < kActivityEvery)
            return std::nullopt;
        break;
    }
    lastHeard = now;
    return outcome;
}

void readStream(std::shared_ptr<v1::Firestore::Stub> stub, CallHeaders headers,
                v1::ListenRequest request, std::shared_ptr<StreamMailbox> mailbox,
                std::shared_ptr<ListenStream::SharedWatch> watch, quint64 generation,
                std::function<void(Outcome)> onOutcome, std::function<void(grpc::Status)> onEnded)
{
    grpc::ClientContext context;
    prepareContext(context, headers, Deadline::None);
    if (!mailbox->attach(&context))
        return;
    auto stream = stub->Listen(&context);
    if (stream->Write(request)) {
        v1::ListenResponse response;
        auto lastHeard = std::chrono::steady_clock::now();
        while (stream->Read(&response)) {
            std::optional<Outcome> outcome;
            {
                std::lock_guard lock(watch->mutex);
                if (watch->generation != generation)
                    break; // a later stream follows the target now
                outcome = follow(watch->state, response, lastHeard);
            }
            if (outcome)
                mailbox->post([onOutcome, o = std::move(*outcome)]() { onOutcome(o); });
        }
    }
    const grpc::Status status = stream->Finish();
    mailbox->detach();
    mailbox->post([onEnded, status]() { onEnded(status); });
}

} // namespace

ListenStream::ListenStream(std::shared_ptr<FirestoreClient> client, std::optional<QuerySpec> query,
                           Path document, Callbacks callbacks)
    : m_client(std::move(client)), m_query(std::move(query)), m_document(std::move(document)),
      m_callbacks(std::move(callbacks)),
      m_watch(std::make_shared<SharedWatch>(m_client->names(), m_query))
{
    m_retryTimer.setSingleShot(true);
    QObject::connect(&m_retryTimer, &QTimer::timeout, &m_context, [this]() { open(); });
    m_silenceTimer.setSingleShot(true);
    m_silenceTimer.setInterval(kSilenceMs);
    QObject::connect(&m_silenceTimer, &QTimer::timeout, &m_context, [this]() { onSilence(); });
}

ListenStream::~ListenStream()
{
    stop();
}

void ListenStream::resumeFrom(std::string resumeToken,
                              std::function<QList<DocumentSnapshot>()> documents)
{
    std::lock_guard lock(m_watch->mutex);
    m_watch->state.resumeFrom(std::move(resumeToken), std::move(documents));
}

void ListenStream::start()
{
    std::weak_ptr<ListenStream> weak = weak_from_this();
    m_lostWatch = m_client->probe()->watchLost([weak]() {
        if (auto stream = weak.lock(); stream && stream->m_mailbox)
            stream->onSilence();
    });
    open();
}

void ListenStream::stop()
{
    m_stopped = true;
    m_retryTimer.stop();
    m_silenceTimer.stop();
    m_lostWatch.cancel();
    closeMailbox();
}

void ListenStream::inSync(bool current)
{
    if (m_inSync == current)
        return;
    m_inSync = current;
    if (m_callbacks.onInSync)
        m_callbacks.onInSync(current);
}

void ListenStream::closeMailbox()
{
    if (m_mailbox)
        m_mailbox->close();
    m_mailbox.reset();
}

v1::ListenRequest ListenStream::request() const
{
    v1::ListenRequest request;
    request.set_database(m_client->names().database());
    auto *target = request.mutable_add_target();
    target->set_target_id(WatchState::kTargetId);
    if (m_query) {
        auto *query = target->mutable_query();
        query->set_parent(m_client->names().queryParent(m_query->collection));
        *query->mutable_structured_query() = encodeQuery(*m_query);
    } else {
        target->mutable_documents()->add_documents(m_client->names().documentName(m_document));
    }
    std::lock_guard lock(m_watch->mutex);
    if (!m_watch->state.resumeToken().empty())
        target->set_resume_token(m_watch->state.resumeToken());
    return request;
}

QCoro::Task<void> ListenStream::open()
{
    std::weak_ptr<ListenStream> weak = weak_from_this();
    const std::string authorization = co_await m_client->authorization();
    auto self = weak.lock();
    if (!self || m_stopped)
        co_return;
    closeMailbox();
    const quint64 generation = nextGeneration(false);
    m_mailbox = std::make_shared<StreamMailbox>(&m_context);
    auto onOutcome = [weak, generation](const Outcome &outcome) {
        if (auto stream = weak.lock())
            stream->onOutcome(generation, outcome);
    };
    auto onEnded = [weak, generation](const grpc::Status &status) {
        if (auto stream = weak.lock())
            stream->onEnded(generation, status);
    };
    m_silenceTimer.start();
    std::thread(readStream, m_client->stub(), m_client->headers(authorization), request(),
                m_mailbox, m_watch, generation, onOutcome, onEnded)
        .detach();
}

quint64 ListenStream::nextGeneration(bool fromScratch)
{
    std::lock_guard lock(m_watch->mutex);
    m_watch->state.streamRestarted(fromScratch);
    m_watch->generation = ++m_generation;
    return m_generation;
}

void ListenStream::onOutcome(quint64 generation, const Outcome &outcome)
{
    if (m_stopped || generation != m_generation)
        return;
    m_answered = true;
    // Only a current target proves the stream alive: a service still starting up may
    // acknowledge the target and then say nothing more. Until then every answer restarts the
    // wait, so a large first result that keeps arriving is never cut off.
    if (outcome.current)
        m_silenceTimer.stop();
    else
        m_silenceTimer.start();
    switch (outcome.step) {
    case WatchState::Step::Snapshot:
        m_failures = 0;
        m_errorReported = false;
        deliver(outcome);
        break;
    case WatchState::Step::Error: fail(*outcome.error); break;
    case WatchState::Step::Restart:
        nextGeneration(true);
        open();
        break;
    case WatchState::Step::None: break;
    }
}

void ListenStream::deliver(const Outcome &outcome)
{
    inSync(true);
    const QuerySnapshot &snapshot = *outcome.snapshot;
    if (outcome.deliveredBefore && snapshot.changes.isEmpty())
        return; // nothing that this listener shows has changed
    if (m_callbacks.onResumeToken)
        m_callbacks.onResumeToken(outcome.resumeToken);
    if (m_query) {
        if (m_callbacks.onQuery)
            m_callbacks.onQuery(snapshot);
        return;
    }
    DocumentSnapshot document;
    document.path = m_document;
    if (!snapshot.documents.isEmpty())
        document = snapshot.documents.first();
    if (m_callbacks.onDocument)
        m_callbacks.onDocument(document);
}

void ListenStream::fail(const DbError &error)
{
    stop();
    if (m_callbacks.onError)
        m_callbacks.onError(error);
}

void ListenStream::onEnded(quint64 generation, const grpc::Status &status)
{
    if (m_stopped || generation != m_generation)
        return;
    m_silenceTimer.stop();
    inSync(false);
    if (!isRetryable(status.error_code()) && status.error_code() != grpc::StatusCode::OK) {
        fail(errorFromStatus(status));
        return;
    }
    // A service that answered and then was unreachable may have restarted without what the
    // resume token names (an emulator does): listen from scratch; listeners get the difference
    // to what they have. A token kept from an earlier run is tried until the service answers.
    if (status.error_code() == grpc::StatusCode::UNAVAILABLE && m_answered) {
        std::lock_guard lock(m_watch->mutex);
        m_watch->state.streamRestarted(true);
    }
    ++m_failures;
    if (m_failures >= 2 && !m_errorReported) {
        m_errorReported = true;
        if (m_callbacks.onError)
            m_callbacks.onError(errorFromStatus(status.ok() ? grpc::Status(grpc::StatusCode::UNAVAILABLE,
                                                                            "listen stream closed")
                                                            : status));
    }
    reopenLater();
}

void ListenStream::onSilence()
{
    if (m_stopped)
        return;
    // Whatever the stuck stream still says is dropped.
    const quint64 generation = nextGeneration(false);
    onEnded(generation, grpc::Status(grpc::StatusCode::UNAVAILABLE, "no answer to listen"));
}

void ListenStream::reopenLater()
{
    closeMailbox();
    const int shift = qMin(m_failures - 1, 6);
    m_retryTimer.start(qMin(kFirstRetryMs << shift, kLongestRetryMs));
}

} // namespace zelvanor::docdb::firestore
