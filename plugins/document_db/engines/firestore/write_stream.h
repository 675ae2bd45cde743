#pragma once

#include "plugins/document_db/engines/firestore/call_context.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
#include <grpcpp/grpcpp.h>

#include <QFuture>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelvanor::docdb::firestore {

namespace v1 = google::firestore::v1;

// The service's long-lived Write stream, as one authorization's way to commit: cheaper for the
// service than a call a commit. It carries at most one commit at a time, so that a failure
// belongs to that commit alone and nothing is ever sent twice; a commit that finds it busy,
// not yet open or broken commits another way. Thread-safe; its answers come on gRPC's threads.
class WriteStream
{
public:
    struct Outcome
    {
        grpc::Status status;
        v1::WriteResponse response;
        // Whether the writes were handed to gRPC; once they were, they are never sent again.
        bool sent = false;
    };

    // Opens a stream on `stub` with these headers; it takes commits once the service answered.
    static std::shared_ptr<WriteStream>
    open(v1::Firestore::Stub &stub, const CallHeaders &headers, const std::string &database,
         std::string authorization);
    ~WriteStream();
    WriteStream(const WriteStream &) = delete;
    WriteStream &operator=(const WriteStream &) = delete;

    const std::string &authorization() const { return m_authorization; }
    // False once the stream has ended: a new one is needed.
    bool alive() const;
    // Sends `writes` as one atomic commit and returns its outcome to come, or nothing when the
    // stream cannot take it now.
    std::optional<QFuture<Outcome>> tryCommit(const google::protobuf::RepeatedPtrField<v1::Write> &writes);
    // Ends the stream: the commit it carries is dropped and reported as unavailable.
    void cancel();

    struct State;

private:
    WriteStream(std::shared_ptr<State> state, std::string authorization);

    std::shared_ptr<State> m_state;
    std::string m_authorization;
};

} // namespace zelvanor::docdb::firestore
