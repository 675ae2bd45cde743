#include "plugins/document_db/engines/firestore/write_stream.h"

#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <QPromise>

#include <mutex>

namespace zelvanor::docdb::firestore {

namespace {

class Reactor;

} // namespace

// What the stream's owner and the reactor on gRPC's threads share, under one lock. Recursive:
// gRPC may run a reaction inline in the call that started it.
struct WriteStream::State
{
    std::recursive_mutex mutex;
    Reactor *reactor = nullptr; // null once the stream has ended
    bool open = false;          // the service answered the first request
    bool writing = false;       // a message is on its way out
    bool ended = false;         // no more reads: the stream is over or breaking
    std::string token;
    std::optional<QPromise<Outcome>> pending; // a commit handed to gRPC, never sent again
};

namespace {

using State = WriteStream::State;

class Reactor : public grpc::ClientBidiReactor<v1::WriteRequest, v1::WriteResponse>
{
public:
    explicit Reactor(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    grpc::ClientContext context;

    void start(v1::Firestore::Stub &stub, const std::string &database)
    {
        stub.async()->Write(&context, this);
        m_outgoing.set_database(database);
        m_state->writing = true;
        StartWrite(&m_outgoing);
        StartRead(&m_incoming);
        // Held until the last read fails, so that gRPC never ends the call while the owner
        // may still start a write on it.
        AddHold();
        StartCall();
    }

    // Called with the lock held, when the stream is open and idle.
    void send(const google::protobuf::RepeatedPtrField<v1::Write> &writes)
    {
        m_outgoing.Clear();
        *m_outgoing.mutable_writes() = writes;
        m_outgoing.set_stream_token(m_state->token);
        m_state->writing = true;
        StartWrite(&m_outgoing);
    }

    void OnWriteDone(bool ok) override
    {
        std::lock_guard lock(m_state->mutex);
        m_state->writing = false;
        if (!ok && m_state->pending) {
            // Whether the service applied it is unknown, as for a call cut off midway.
            resolve(Outcome{grpc::Status(grpc::StatusCode::UNAVAILABLE, "write stream broken"),
                            {}, true});
        }
    }

    void OnReadDone(bool ok) override
    {
        std::unique_lock lock(m_state->mutex);
        if (!ok) {
            m_state->ended = true;
            lock.unlock();
            RemoveHold();
            return;
        }
        m_state->token = m_incoming.stream_token();
        if (!m_state->open) {
            m_state->open = true;
        } else if (m_state->pending) {
            resolve(Outcome{grpc::Status::OK, std::move(m_incoming), true});
        }
        m_incoming.Clear();
        StartRead(&m_incoming);
    }

    void OnDone(const grpc::Status &status) override
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->reactor = nullptr;
            m_state->ended = true;
            if (m_state->pending) {
                // Sent but unanswered: whether the service applied it is unknown, as for a call
                // cut off midway.
                const grpc::Status reported =
                    status.ok() ? grpc::Status(grpc::StatusCode::UNAVAILABLE, "write stream closed")
                                : status;
                resolve(Outcome{reported, {}, true});
            }
        }
        // The call holds the channel, perhaps its last reference: let it go on a worker.
        callPool().start([this]() { delete this; });
    }

private:
    using Outcome = WriteStream::Outcome;

    void resolve(Outcome outcome)
    {
        QPromise<Outcome> promise = std::move(*m_state->pending);
        m_state->pending.reset();
        promise.addResult(std::move(outcome));
        promise.finish();
    }

    std::shared_ptr<State> m_state;
    v1::WriteRequest m_outgoing;
    v1::WriteResponse m_incoming;
};

} // namespace

WriteStream::WriteStream(std::shared_ptr<State> state, std::string authorization)
    : m_state(std::move(state)), m_authorization(std::move(authorization))
{
}

std::shared_ptr<WriteStream>
WriteStream::open(v1::Firestore::Stub &stub, const CallHeaders &headers,
                  const std::string &database, std::string authorization)
{
    auto state = std::make_shared<State>();
    auto *reactor = new Reactor(state); // deleted once the call is over
    prepareContext(reactor->context, headers, Deadline::None);
    {
        std::lock_guard lock(state->mutex);
        state->reactor = reactor;
        reactor->start(stub, database);
    }
    return std::shared_ptr<WriteStream>(new WriteStream(std::move(state), std::move(authorization)));
}

WriteStream::~WriteStream()
{
    cancel();
}

bool WriteStream::alive() const
{
    std::lock_guard lock(m_state->mutex);
    return !m_state->ended;
}

std::optional<QFuture<WriteStream::Outcome>>
WriteStream::tryCommit(const google::protobuf::RepeatedPtrField<v1::Write> &writes)
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->reactor || m_state->ended || !m_state->open || m_state->writing ||
        m_state->pending)
        return std::nullopt;
    m_state->pending.emplace();
    m_state->pending->start();
    QFuture<Outcome> future = m_state->pending->future();
    static_cast<Reactor *>(m_state->reactor)->send(writes);
    return future;
}

void WriteStream::cancel()
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->reactor)
        m_state->reactor->context.TryCancel();
}

} // namespace zelvanor::docdb::firestore
