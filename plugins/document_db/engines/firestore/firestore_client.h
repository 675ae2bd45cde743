#pragma once

#include "plugins/document_db/engines/firestore/call_context.h"
#include "plugins/document_db/engines/firestore/firestore_settings.h"
#include "plugins/document_db/engines/firestore/service_probe.h"
#include "plugins/document_db/engines/firestore/value_codec.h"
#include "plugins/document_db/engines/firestore/write_stream.h"
#include "plugins/document_db/error.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
#include <grpcpp/grpcpp.h>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zelvanor::docdb::firestore {

DbError errorFromStatus(const grpc::Status &status);
// Whose authorization this is: the user id its ID token names ("owner" for the emulator's
// owner, empty for none). The token is not checked here: the service checks it.
QString userOfAuthorization(const std::string &authorization);
// Whether a stream that ended with this status may be opened again.
bool isRetryable(const grpc::StatusCode code);

// The channel and stub of one engine. Blocking calls run on its own worker threads; the
// coroutines that await them resume on the thread that started them.
// The blocking calls of every engine share one set of workers for the whole process.
QThreadPool &callPool();

// Drops these references on a worker of ours. The last reference to a channel must never go
// on one of gRPC's callback threads: the channel would wait there for that very thread.
template <typename... Held>
void releaseOffGrpcThreads(Held &&...held)
{
    callPool().start([... held = std::forward<Held>(held)]() mutable { (held.reset(), ...); });
}

// The channel settings of every client: keepalives, reconnect backoff and room for a listener's
// whole result.
grpc::ChannelArguments clientChannelArguments();

class FirestoreClient
{
public:
    explicit FirestoreClient(FirestoreSettings settings);

    const ResourceNames &names() const { return m_names; }
    // Whether the service can be reached now, asked of a connection of its own.
    const std::shared_ptr<ServiceProbe> &probe() const { return m_probe; }
    // Shared with the workers, so that a call still running keeps the stub alive.
    std::shared_ptr<v1::Firestore::Stub> stub() const { return m_stub; }

    // The authorization to send with the next call (empty: none); awaited on the caller's thread.
    QCoro::Task<std::string> authorization();
    // The headers every call carries.
    CallHeaders headers(const std::string &authorization) const;

    // Runs `call(stub, context, response)` on a worker; resumes with the call's status and
    // response, on the thread that awaited it.
    template <typename Response>
    using Call = std::function<grpc::Status(v1::Firestore::Stub &, grpc::ClientContext &, Response &)>;

    template <typename Response>
    QCoro::Task<std::pair<grpc::Status, Response>> unary(Call<Response> call)
    {
        // Held by pointer: g++ 12 mishandles closures kept by value in coroutine frames.
        return runUnary<Response>(std::make_shared<const Call<Response>>(std::move(call)));
    }

    // Commits on gRPC's own threads (no worker of ours in between: the write is on the wire
    // before this returns); resumes on the thread that awaited it. On this client's thread a
    // commit goes over the Write stream when that is open and idle, otherwise as a call.
    // Only the outcome comes back: nobody reads the service's write results. Sent once: a
    // lost answer is settled by the caller (see commit_outcome.h).
    QCoro::Task<grpc::Status> commit(v1::CommitRequest request);
    // The same, with the commit's time when the service applied it.
    struct CommitOutcome
    {
        grpc::Status status;
        std::optional<Timestamp> commitTime;
    };
    QCoro::Task<CommitOutcome> commitWithTime(v1::CommitRequest request);

private:
    QCoro::Task<CommitOutcome> callCommit(v1::CommitRequest request, std::string authorization);
    // The stream for this authorization, opened (for the next commits) when there is none.
    std::shared_ptr<WriteStream> writeStreamFor(const std::string &authorization);

    template <typename Response>
    QCoro::Task<std::pair<grpc::Status, Response>>
    runUnary(std::shared_ptr<const Call<Response>> call)
    {
        const std::string auth = co_await authorization();
        auto work = [stub = m_stub, headers = headers(auth), call]() {
            grpc::ClientContext context;
            prepareContext(context, headers, Deadline::Call);
            auto result = std::make_shared<std::pair<grpc::Status, Response>>();
            result->first = (*call)(*stub, context, result->second);
            return result;
        };
        QFuture<std::shared_ptr<std::pair<grpc::Status, Response>>> future =
            QtConcurrent::run(&callPool(), std::move(work));
        const auto result = co_await future;
        co_return std::move(*result);
    }

    FirestoreSettings m_settings;
    ResourceNames m_names;
    std::shared_ptr<grpc::Channel> m_channel;
    std::shared_ptr<v1::Firestore::Stub> m_stub;
    std::shared_ptr<ServiceProbe> m_probe;
    std::shared_ptr<WriteStream> m_writeStream;
    // A commit on the stream gets the deadline a call has; past it the stream is given up.
    QTimer m_streamDeadline;
    std::weak_ptr<WriteStream> m_streamInUse;
    quint64 m_streamCommits = 0; // commits carried so far: whose deadline runs
};

} // namespace zelvanor::docdb::firestore
