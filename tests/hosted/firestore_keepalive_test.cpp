// The client's keepalive stays within what the service permits: a listen stream with nothing
// to say is left open however long it stays quiet. A channel pinged more often than the
// service allows is closed by it (GOAWAY "too_many_pings"), and with it every call on its way.
#include "tests/hosted/emulator_env.h"

#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

namespace v1 = google::firestore::v1;
using Clock = std::chrono::steady_clock;

// Quiet for longer than three pings at the pace that had it closed (every 30 s, closed after
// 65 s), on the channel settings of every client.
constexpr std::chrono::seconds kQuiet{100};

TEST(FirestoreKeepalive, AQuietListenStreamIsLeftOpen)
{
    const testing::EmulatorEnv env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    const firestore::ResourceNames names(env.projectId, QStringLiteral("(default)"));
    auto channel = grpc::CreateCustomChannel(env.firestoreHost.toStdString(),
                                             grpc::InsecureChannelCredentials(),
                                             firestore::clientChannelArguments());
    auto stub = v1::Firestore::NewStub(channel);

    grpc::ClientContext context;
    context.AddMetadata("authorization", "Bearer owner");
    context.AddMetadata("google-cloud-resource-prefix", names.database());
    auto stream = stub->Listen(&context);
    v1::ListenRequest request;
    request.set_database(names.database());
    auto *target = request.mutable_add_target();
    target->set_target_id(1);
    auto *query = target->mutable_query();
    query->set_parent(names.documentsRoot());
    query->mutable_structured_query()->add_from()->set_collection_id("keepalive-" +
                                                                     autoId().toStdString());
    ASSERT_TRUE(stream->Write(request));

    std::atomic<bool> current = false;
    std::atomic<bool> ended = false;
    std::thread reader([&] {
        v1::ListenResponse response;
        while (stream->Read(&response)) {
            if (response.target_change().target_change_type() == v1::TargetChange::CURRENT)
                current = true;
        }
        ended = true;
    });

    const auto start = Clock::now();
    while (!ended && Clock::now() - start < kQuiet)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto quietFor = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);
    const bool endedEarly = ended;
    context.TryCancel();
    reader.join();
    const grpc::Status status = stream->Finish();

    EXPECT_TRUE(current);
    EXPECT_FALSE(endedEarly) << "the service closed the stream after " << quietFor.count()
                             << " s: " << status.error_message();
    EXPECT_EQ(status.error_code(), grpc::StatusCode::CANCELLED) << status.error_message();
}

} // namespace
} // namespace zelvanor::docdb
