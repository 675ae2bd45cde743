// A listen stream the service resets part-way (it answers CANCELLED, as the emulator does when
// it fails to frame a message) is opened again like any other cut: the listener carries on.
// The service here is a stand-in that serves one result, cuts the first stream, then serves
// a result holding a new document on the next.
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/hosted/stand_in_service.h"
#include "tests/support/process_events_until.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
#include <grpcpp/grpcpp.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

namespace v1 = google::firestore::v1;

// Project id used both in the engine's settings and in the document name newDocument builds, so
// the document sits under the database the engine listens to.
constexpr const char *kProject = "demo-listen-cut";

// Serves each Listen stream one full round of target changes. The first stream is then ended with
// CANCELLED, and every later stream is held open.
class CuttingListenService final : public v1::Firestore::Service
{
public:
    // Counts the streams that sent a request. It is atomic because handlers run on server threads
    // while the test thread reads it.
    std::atomic<int> calls = 0;

    grpc::Status Listen(grpc::ServerContext *context,
                        grpc::ServerReaderWriter<v1::ListenResponse, v1::ListenRequest> *stream) override
    {
        v1::ListenRequest request;
        // A stream closed before sending any request ends quietly and is not counted.
        if (!stream->Read(&request))
            return grpc::Status::OK;
        const int call = ++calls;
        // Answers under the target id the client asked for, so its changes apply to that client's
        // query.
        const int target = request.add_target().target_id();
        stream->Write(targetChange(v1::TargetChange::ADD, target, call));
        // The document is added only from the second stream on. The first snapshot is therefore
        // empty and the resumed one holds one document, which are the test's two checks.
        if (call > 1)
            stream->Write(newDocument(target));
        stream->Write(targetChange(v1::TargetChange::CURRENT, target, call));
        // Passes target 0, unlike the changes above, so this change names no single target.
        stream->Write(targetChange(v1::TargetChange::NO_CHANGE, 0, call));
        // The cut comes after the first stream's whole round is written. Its snapshot is seen, and
        // only then is the stream ended.
        if (call == 1)
            return grpc::Status(grpc::StatusCode::CANCELLED, "Received RST_STREAM with error code 8");
        // Later streams stay open, polled every 10 ms, until the client cancels or the server
        // shuts down, so no second cut happens.
        while (!context->IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return grpc::Status::OK;
    }

private:
    // Token and time grow with the call number (call 2 gives "token2"), so each stream's state
    // differs from the last.
    static v1::ListenResponse targetChange(v1::TargetChange::TargetChangeType type, int target,
                                           int call)
    {
        return testing::standInTargetChange(type, target, "token" + std::to_string(call),
                                            1700000000 + call);
    }
    static v1::ListenResponse newDocument(int target)
    {
        v1::ListenResponse response;
        v1::DocumentChange *change = response.mutable_document_change();
        change->add_target_ids(target);
        v1::Document *document = change->mutable_document();
        document->set_name(std::string("projects/") + kProject +
                           "/databases/(default)/documents/cut/c/items/after");
        (*document->mutable_fields())["n"].set_integer_value(3);
        document->mutable_create_time()->set_seconds(1700000001);
        document->mutable_update_time()->set_seconds(1700000001);
        return response;
    }
};

// The listener must ride over the cut: resume, show the new document and report no error.
TEST(FirestoreListenCut, AStreamTheServiceCancelsIsListenedToAgain)
{
    CuttingListenService service;
    int port = 0;
    std::unique_ptr<grpc::Server> server = testing::startStandIn(service, port);
    ASSERT_TRUE(server);
    ASSERT_GT(port, 0);

    const firestore::FirestoreSettings settings =
        testing::standInSettings(QString::fromLatin1(kProject), port);
    {
        firestore::FirestoreEngine engine(settings);
        QList<QuerySnapshot> snapshots;
        QList<DbError> errors;
        Subscription subscription = engine.listenQuery(
            QuerySpec{Path::parse("cut/c/items"), {}, {}, {}},
            [&](const QuerySnapshot &snapshot) { snapshots.append(snapshot); },
            [&](const DbError &error) { errors.append(error); });
        // Waits until the last snapshot holds one document, which only a resumed stream can give.
        const bool resumed = testing::processEventsUntil([&] {
            return !snapshots.isEmpty() && snapshots.last().size() == 1;
        });
        EXPECT_TRUE(resumed) << service.calls << " streams, " << errors.size() << " errors";
        EXPECT_GE(service.calls, 2);
        EXPECT_TRUE(errors.isEmpty());
        ASSERT_FALSE(snapshots.isEmpty());
        EXPECT_EQ(snapshots.first().size(), 0);
        EXPECT_EQ(snapshots.last().documents.value(0).id(), QStringLiteral("after"));
    }
    server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(5));
}

} // namespace
} // namespace zelvanor::docdb
