// Our Cloud Firestore client against the official JS SDK, in one run on one emulator: the
// latency of an awaited commit of a small document, and the delay from a commit until a live
// query's snapshot shows it. The JS SDK times its own rounds (performance.now()); each C++
// benchmark reports its figures beside the JS ones and the ratio, ours over theirs.
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/hosted/js_peer.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>

using namespace zelvanor;
using namespace zelvanor::docdb;

namespace {

struct Samples
{
    std::vector<double> ms;

    double mean() const { return std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()); }
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};

int g_rounds = 200;
int g_warmup = 10;
Samples g_jsCommit;
Samples g_jsToListener;
std::shared_ptr<DatabaseEngine> g_engine;

std::shared_ptr<DatabaseEngine> makeEngine()
{
    firestore::FirestoreSettings settings;
    settings.projectId = qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT");
    settings.host = qEnvironmentVariable("FIRESTORE_EMULATOR_HOST");
    settings.useTls = false;
    // The JS peer runs as the emulator's owner too: neither pays for the rules.
    settings.credentials = firestore::FirestoreSettings::Credentials::EmulatorOwner;
    return std::make_shared<firestore::FirestoreEngine>(settings);
}

Map smallDocument(qint64 round, const char *label)
{
    return {{"round", Value(round)}, {"label", Value(label)}, {"price", Value(1.5)},
            {"qty", Value(qint64(2))}};
}

void commit(DatabaseEngine &engine, const Path &document, Map data)
{
    QList<Write> writes{Write{Write::Type::Set, document, std::move(data)}};
    QCoro::waitFor(engine.commit(std::move(writes)));
}

bool processEventsUntil(const std::function<bool()> &done, int seconds = 60)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void report(benchmark::State &state, const Samples &ours, const Samples &theirs)
{
    state.counters["cpp_mean_ms"] = ours.mean();
    state.counters["cpp_median_ms"] = ours.median();
    state.counters["js_mean_ms"] = theirs.mean();
    state.counters["js_median_ms"] = theirs.median();
    state.counters["ratio_mean"] = ours.mean() / theirs.mean();
    state.counters["ratio_median"] = ours.median() / theirs.median();
}

void BM_Commit(benchmark::State &state)
{
    const QString collection = QStringLiteral("bench-cpp-commit-") + autoId();
    const Path document = Path::parse(collection + QStringLiteral("/c"));
    for (int round = 0; round < g_warmup; ++round)
        commit(*g_engine, Path::parse(collection + QStringLiteral("/w")), smallDocument(round, "warmup"));
    Samples ours;
    qint64 round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        commit(*g_engine, document, smallDocument(round++, "commit"));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        ours.ms.push_back(took.count() * 1000);
    }
    report(state, ours, g_jsCommit);
}

void BM_CommitToListener(benchmark::State &state)
{
    const QString collection = QStringLiteral("bench-cpp-listen-") + autoId();
    const Path document = Path::parse(collection + QStringLiteral("/l"));
    // A second client listens, as in the JS run: nothing is seen before the server has it.
    auto watcher = makeEngine();
    qint64 seenRound = -1;
    bool live = false;
    auto subscription = watcher->listenQuery(
        QuerySpec{Path::parse(collection), {}, {}, {}},
        [&](const QuerySnapshot &snapshot) {
            live = true;
            for (const DocumentChange &change : snapshot.changes) {
                const Value round = change.document.data.value(QStringLiteral("round"));
                if (change.document.id() == QStringLiteral("l") && round.isInteger())
                    seenRound = round.integerValue();
            }
        },
        [&](const DbError &error) { state.SkipWithError(error.what()); });
    if (!processEventsUntil([&] { return live; })) {
        state.SkipWithError("the live query never delivered its first snapshot");
        return;
    }
    for (int round = 0; round < g_warmup; ++round)
        commit(*g_engine, Path::parse(collection + QStringLiteral("/w")), smallDocument(round, "warmup"));
    Samples ours;
    qint64 round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        commit(*g_engine, document, smallDocument(round, "listen"));
        if (!processEventsUntil([&] { return seenRound == round; })) {
            state.SkipWithError("the listener never saw the commit");
            return;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        ours.ms.push_back(took.count() * 1000);
        ++round;
    }
    report(state, ours, g_jsToListener);
}

Samples samplesOf(const QJsonArray &values)
{
    Samples samples;
    for (const QJsonValue &value : values)
        samples.ms.push_back(value.toDouble());
    return samples;
}

// The JS SDK's own figures, as one benchmark each so that they print in the same table.
void BM_JsSdk(benchmark::State &state, const Samples *samples)
{
    std::size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(samples->ms[next++ % samples->ms.size()] / 1000);
    state.counters["js_mean_ms"] = samples->mean();
    state.counters["js_median_ms"] = samples->median();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("FIRESTORE_EMULATOR_HOST").isEmpty()) {
        std::fprintf(stderr, "hosted_benchmark: run it through scripts/with-emulators\n");
        return 2;
    }
    if (const int rounds = qEnvironmentVariableIntValue("ZELVANOR_BENCH_ROUNDS"); rounds > 0)
        g_rounds = rounds;

    testing::JsPeer peer;
    QString error;
    if (!peer.start(&error)) {
        std::fprintf(stderr, "hosted_benchmark: %s\n", qPrintable(error));
        return 1;
    }
    const QJsonObject js = peer.request(
        {{"op", "bench"}, {"collection", QStringLiteral("bench-js-") + autoId()},
         {"rounds", g_rounds}, {"warmup", g_warmup}},
        600);
    if (!js.value("ok").toBool()) {
        std::fprintf(stderr, "hosted_benchmark: the JS run failed: %s\n",
                     qPrintable(js.value("error").toString()));
        return 1;
    }
    g_jsCommit = samplesOf(js.value("commit").toArray());
    g_jsToListener = samplesOf(js.value("toListener").toArray());
    g_engine = makeEngine();

    benchmark::RegisterBenchmark("JsSdk/Commit", BM_JsSdk, &g_jsCommit)
        ->UseManualTime()->Iterations(g_rounds)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Cpp/Commit", BM_Commit)
        ->UseManualTime()->Iterations(g_rounds)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("JsSdk/CommitToListener", BM_JsSdk, &g_jsToListener)
        ->UseManualTime()->Iterations(g_rounds)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Cpp/CommitToListener", BM_CommitToListener)
        ->UseManualTime()->Iterations(g_rounds)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_engine.reset();
    return 0;
}
