// Where a commit's time goes: the same small write of new data, committed and awaited, from the
// bare minimum of gRPC (a request built before the clock starts, a blocking call, no Qt) up to
// our engine (encoding, the call, the way back to the awaiting thread and the coroutine). The
// emulator's latency grows with the writes it has taken, so the ways take turns round by round,
// each on a document of its own in one collection that a live query watches (as in the
// benchmark against the JS SDK; --unwatched: none). The gap between two rows is what the layer
// between them costs; the bottom row is the emulator's share.
#include "benchmarks/hosted/emulator_samples.h"
#include "plugins/document_db/engines/firestore/firestore_client.h"
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "plugins/document_db/engines/firestore/write_encoder.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
#include <grpcpp/grpcpp.h>

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QPromise>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>

using namespace zelvanor;
using namespace zelvanor::docdb;
namespace v1 = google::firestore::v1;

namespace {

const firestore::ResourceNames &names()
{
    static const firestore::ResourceNames names(qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT"),
                                                QStringLiteral("(default)"));
    return names;
}

QString &collection()
{
    static QString name = QStringLiteral("floor-") + autoId();
    return name;
}

Write smallWrite(const char *id, qint64 round)
{
    const Map data{{"round", Value(round)}, {"label", Value("commit")}, {"price", Value(1.5)},
                   {"qty", Value(qint64(2))}};
    return Write{Write::Type::Set, Path::parse(collection() + '/' + id), data};
}

v1::CommitRequest commitRequest(const char *id, qint64 round)
{
    v1::CommitRequest request;
    request.set_database(names().database());
    *request.add_writes() = firestore::encodeWrite(names(), smallWrite(id, round));
    return request;
}

enum class Channel { Default, NoBdpProbe, AsTheEngine };

std::shared_ptr<grpc::Channel> rawChannel(Channel kind = Channel::Default)
{
    grpc::ChannelArguments args =
        kind == Channel::AsTheEngine ? firestore::clientChannelArguments() : grpc::ChannelArguments();
    if (kind == Channel::NoBdpProbe)
        args.SetInt(GRPC_ARG_HTTP2_BDP_PROBE, 0);
    return grpc::CreateCustomChannel(qEnvironmentVariable("FIRESTORE_EMULATOR_HOST").toStdString(),
                                     grpc::InsecureChannelCredentials(), args);
}

void addHeaders(grpc::ClientContext &context, bool asTheEngine = false)
{
    context.AddMetadata("authorization", "Bearer owner");
    context.AddMetadata("google-cloud-resource-prefix", names().database());
    if (asTheEngine)
        context.AddMetadata("x-goog-request-params",
                            "project_id=" + qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT").toStdString() +
                                "&database_id=(default)");
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(60));
}

void check(const grpc::Status &status)
{
    if (!status.ok())
        throw std::runtime_error(status.error_message());
}

// A live query on the collection, read on a thread of its own and thrown away: what the
// emulator does for a listener is part of a watched commit's time.
class Watcher
{
public:
    Watcher()
    {
        m_stub = v1::Firestore::NewStub(rawChannel());
        addHeaders(m_context);
        m_context.set_deadline(std::chrono::system_clock::time_point::max());
        m_stream = m_stub->Listen(&m_context);
        v1::ListenRequest request;
        request.set_database(names().database());
        auto *target = request.mutable_add_target();
        target->set_target_id(1);
        target->mutable_query()->set_parent(names().documentsRoot());
        target->mutable_query()->mutable_structured_query()->add_from()->set_collection_id(
            collection().toStdString());
        std::promise<void> current;
        std::future<void> isCurrent = current.get_future();
        if (!m_stream->Write(request))
            throw std::runtime_error("the listen stream refused its target");
        m_reader = std::thread([this, current = std::move(current)]() mutable {
            v1::ListenResponse response;
            bool told = false;
            while (m_stream->Read(&response)) {
                if (!told && response.target_change().target_change_type() == v1::TargetChange::CURRENT) {
                    told = true;
                    current.set_value();
                }
            }
            if (!told)
                current.set_value();
        });
        isCurrent.wait();
    }

    ~Watcher()
    {
        m_context.TryCancel();
        m_reader.join();
        m_stream->Finish();
    }

private:
    std::unique_ptr<v1::Firestore::Stub> m_stub;
    grpc::ClientContext m_context;
    std::unique_ptr<grpc::ClientReaderWriter<v1::ListenRequest, v1::ListenResponse>> m_stream;
    std::thread m_reader;
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One way of committing: `round` writes new data to the way's own document; returns ms.
class Way
{
public:
    virtual ~Way() = default;
    virtual double commit(qint64 round) = 0;
    bench::Samples samples;
};

// A blocking unary Commit: gRPC and the emulator alone.
class RawBlocking : public Way
{
public:
    double commit(qint64 round) override
    {
        const v1::CommitRequest request = commitRequest("blocking", round);
        const auto start = Clock::now();
        grpc::ClientContext context;
        addHeaders(context);
        v1::CommitResponse response;
        check(m_stub->Commit(&context, request, &response));
        return millisecondsSince(start);
    }

private:
    std::unique_ptr<v1::Firestore::Stub> m_stub = v1::Firestore::NewStub(rawChannel());
};

// The callback API, the answer handed to the waiting thread: one thread hop more. Without BDP
// probing, the client sends the service no pings after its answers.
class RawCallback : public Way
{
public:
    RawCallback(const char *id, Channel channel) : m_id(id), m_stub(v1::Firestore::NewStub(rawChannel(channel))) {}

    double commit(qint64 round) override
    {
        const v1::CommitRequest request = commitRequest(m_id, round);
        const auto start = Clock::now();
        grpc::ClientContext context;
        addHeaders(context);
        v1::CommitResponse response;
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
        grpc::Status result;
        m_stub->async()->Commit(&context, &request, &response, [&](grpc::Status status) {
            std::lock_guard lock(mutex);
            result = std::move(status);
            done = true;
            answered.notify_one();
        });
        std::unique_lock lock(mutex);
        answered.wait(lock, [&] { return done; });
        check(result);
        return millisecondsSince(start);
    }

private:
    const char *m_id;
    std::unique_ptr<v1::Firestore::Stub> m_stub;
};

struct QtCall
{
    grpc::ClientContext context;
    v1::CommitRequest request;
    v1::CommitResponse response;
    QPromise<grpc::Status> promise;
};

QCoro::Task<grpc::Status> commitThroughQt(v1::Firestore::Stub &stub, v1::CommitRequest request,
                                          bool engineHeaders)
{
    auto call = std::make_shared<QtCall>();
    call->request = std::move(request);
    addHeaders(call->context, engineHeaders);
    call->promise.start();
    QFuture<grpc::Status> future = call->promise.future();
    std::function<void(grpc::Status)> done = [call](grpc::Status status) {
        call->promise.addResult(std::move(status));
        call->promise.finish();
    };
    stub.async()->Commit(&call->context, &call->request, &call->response, std::move(done));
    const grpc::Status status = co_await future;
    co_return status;
}

// The callback API, the answer taken back to this thread's event loop and a coroutine; then
// on the engine's channel settings and with its headers too.
class RawQtHop : public Way
{
public:
    RawQtHop(const char *id, Channel channel, bool engineHeaders)
        : m_id(id), m_stub(v1::Firestore::NewStub(rawChannel(channel))), m_engineHeaders(engineHeaders)
    {
    }

    double commit(qint64 round) override
    {
        v1::CommitRequest request = commitRequest(m_id, round);
        const auto start = Clock::now();
        check(QCoro::waitFor(commitThroughQt(*m_stub, std::move(request), m_engineHeaders)));
        return millisecondsSince(start);
    }

private:
    const char *m_id;
    std::unique_ptr<v1::Firestore::Stub> m_stub;
    bool m_engineHeaders;
};

// The long-lived Write stream that the JS SDK uses: one handshake, then a write and its answer
// a round.
class RawWriteStream : public Way
{
public:
    RawWriteStream()
    {
        addHeaders(m_context);
        m_context.set_deadline(std::chrono::system_clock::time_point::max());
        m_stream = m_stub->Write(&m_context);
        v1::WriteRequest handshake;
        handshake.set_database(names().database());
        if (!m_stream->Write(handshake) || !m_stream->Read(&m_response))
            check(m_stream->Finish());
    }

    ~RawWriteStream() override
    {
        m_stream->WritesDone();
        m_stream->Finish();
    }

    double commit(qint64 round) override
    {
        v1::WriteRequest request;
        *request.add_writes() = commitRequest("write-stream", round).writes(0);
        request.set_stream_token(m_response.stream_token());
        const auto start = Clock::now();
        if (!m_stream->Write(request) || !m_stream->Read(&m_response))
            throw std::runtime_error("the write stream ended");
        return millisecondsSince(start);
    }

private:
    std::unique_ptr<v1::Firestore::Stub> m_stub = v1::Firestore::NewStub(rawChannel());
    grpc::ClientContext m_context;
    std::unique_ptr<grpc::ClientReaderWriter<v1::WriteRequest, v1::WriteResponse>> m_stream;
    v1::WriteResponse m_response;
};

firestore::FirestoreSettings engineSettings()
{
    firestore::FirestoreSettings settings;
    settings.projectId = qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT");
    settings.host = qEnvironmentVariable("FIRESTORE_EMULATOR_HOST");
    settings.useTls = false;
    settings.credentials = firestore::FirestoreSettings::Credentials::EmulatorOwner;
    return settings;
}

// Our engine as the application calls it, awaited as the benchmark against the JS SDK does.
class EngineCommit : public Way
{
public:
    double commit(qint64 round) override
    {
        QList<Write> writes{smallWrite("engine", round)};
        const auto start = Clock::now();
        QCoro::waitFor(m_engine.commit(std::move(writes)));
        return millisecondsSince(start);
    }

private:
    firestore::FirestoreEngine m_engine{engineSettings()};
};

void replay(benchmark::State &state, const Way *way)
{
    std::size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(way->samples.ms[next++ % way->samples.ms.size()] / 1000);
    state.counters["mean_ms"] = way->samples.mean();
    state.counters["median_ms"] = way->samples.median();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::optional<int> rounds = bench::roundsOnTheEmulator("commit_floor_benchmark", 300);
    if (!rounds)
        return 2;
    const bool watched = !(argc > 1 && std::strcmp(argv[1], "--unwatched") == 0);
    try {
        std::unique_ptr<Watcher> watcher = watched ? std::make_unique<Watcher>() : nullptr;
        std::vector<std::pair<const char *, std::unique_ptr<Way>>> ways;
        ways.emplace_back("RawBlocking", std::make_unique<RawBlocking>());
        ways.emplace_back("RawCallback", std::make_unique<RawCallback>("callback", Channel::Default));
        ways.emplace_back("RawCallbackNoBdpProbe",
                          std::make_unique<RawCallback>("no-bdp", Channel::NoBdpProbe));
        ways.emplace_back("RawQtHop", std::make_unique<RawQtHop>("qt-hop", Channel::Default, false));
        ways.emplace_back("RawQtHopEngineChannel",
                          std::make_unique<RawQtHop>("qt-channel", Channel::AsTheEngine, false));
        ways.emplace_back("RawQtHopEngineChannelHeaders",
                          std::make_unique<RawQtHop>("qt-headers", Channel::AsTheEngine, true));
        ways.emplace_back("RawWriteStream", std::make_unique<RawWriteStream>());
        ways.emplace_back("EngineCommit", std::make_unique<EngineCommit>());
        // The emulator's JIT halves its latency over the first few hundred commits.
        for (qint64 round = 0; round < 200; ++round)
            for (auto &[name, way] : ways)
                way->commit(-1 - round);
        // Each round starts with another way, so none always follows the same one.
        for (qint64 round = 0; round < *rounds; ++round)
            for (std::size_t i = 0; i < ways.size(); ++i) {
                Way &way = *ways[(i + std::size_t(round)) % ways.size()].second;
                way.samples.ms.push_back(way.commit(round));
            }
        for (auto &[name, way] : ways)
            benchmark::RegisterBenchmark(name, replay, way.get())
                ->UseManualTime()
                ->Iterations(std::int64_t(way->samples.ms.size()))
                ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        ways.clear();
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "commit_floor_benchmark: %s\n", failure.what());
        return 1;
    }
    return 0;
}
