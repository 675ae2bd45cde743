#pragma once

#include "plugins/document_db/engines/firestore/firestore_settings.h"
#include "plugins/document_db/engines/firestore/value_codec.h"
#include "plugins/document_db/error.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
#include <grpcpp/grpcpp.h>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>
#include <vector>

namespace zelvanor::docdb::firestore {

DbError errorFromStatus(const grpc::Status &status);
// Whether a stream that ended with this status may be opened again.
bool isRetryable(const grpc::StatusCode code);

// The channel and stub of one engine. Blocking calls run on its own worker threads; the
// coroutines that await them resume on the thread that started them.
// The blocking calls of every engine share one set of workers for the whole process.
QThreadPool &callPool();

class FirestoreClient
{
public:
    explicit FirestoreClient(FirestoreSettings settings);

    const ResourceNames &names() const { return m_names; }
    // Shared with the workers, so that a call still running keeps the stub alive.
    std::shared_ptr<v1::Firestore::Stub> stub() const { return m_stub; }

    // The authorization to send with the next call (empty: none); awaited on the caller's thread.
    QCoro::Task<std::string> authorization();
    // The headers every call carries.
    std::vector<std::pair<std::string, std::string>> headers(const std::string &authorization) const;

    // Runs `call(stub, context, response)` on a worker and returns the response; throws DbError
    // when the call fails.
    template <typename Response, typename Call>
    QCoro::Task<Response> unary(Call call)
    {
        const std::string auth = co_await authorization();
        auto future = QtConcurrent::run(&callPool(), [stub = m_stub, headers = headers(auth), call]() {
            grpc::ClientContext context;
            for (const auto &[key, value] : headers)
                context.AddMetadata(key, value);
            context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(60));
            Response response;
            grpc::Status status = call(*stub, context, response);
            return std::make_pair(status, std::move(response));
        });
        auto [status, response] = co_await future;
        if (!status.ok())
            throw errorFromStatus(status);
        co_return std::move(response);
    }

private:
    FirestoreSettings m_settings;
    ResourceNames m_names;
    std::shared_ptr<grpc::Channel> m_channel;
    std::shared_ptr<v1::Firestore::Stub> m_stub;
};

} // namespace zelvanor::docdb::firestore
