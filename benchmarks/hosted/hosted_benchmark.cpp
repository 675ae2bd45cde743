// Our Cloud Firestore client against the official JS SDK, in one run on one emulator: the
// latency of an awaited commit of a small document, and the delay from a commit until a live
// query in a second client shows it. The rounds of the two clients alternate, so that both meet
// the same emulator (warm or not) and the same load; the JS SDK times its own rounds
// (performance.now()), ours are timed here. The C++ rows carry the JS figures and the ratio,
// ours over theirs. Both warm the emulator up first: its JIT halves the latency over the first
// few hundred commits.
#include "benchmarks/hosted/emulator_samples.h"
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/hosted/js_peer.h"
#include "tests/support/process_events_until.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <stdexcept>

using namespace zelvanor;
using namespace zelvanor::docdb;
using zelvanor::bench::Samples;

namespace {

struct Figures
{
    Samples cppCommit, jsCommit, cppToListener, jsToListener;
};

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

// The emulator can be slow under load: a round may wait a minute.
constexpr int kRoundSeconds = 60;

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double jsRound(testing::JsPeer &peer, const char *op, qint64 round)
{
    const QJsonObject answer = peer.request({{"op", op}, {"round", round}});
    if (!answer.value("ok").toBool())
        throw std::runtime_error(op + (": " + answer.value("error").toString().toStdString()));
    return answer.value("ms").toDouble();
}

// Our side: a writer, and a second client whose live query waits for each round.
class CppSide
{
public:
    explicit CppSide(const QString &collection)
        : m_collection(collection), m_writer(makeEngine()), m_watcher(makeEngine())
    {
        m_subscription = m_watcher->listenQuery(
            QuerySpec{Path::parse(collection), {}, {}, {}},
            [this](const QuerySnapshot &snapshot) {
                m_live = true;
                for (const DocumentChange &change : snapshot.changes) {
                    const Value round = change.document.data.value(QStringLiteral("round"));
                    if (change.document.id() == QStringLiteral("l") && round.isInteger())
                        m_seenRound = round.integerValue();
                }
            },
            [this](const DbError &error) { m_error = error.what(); });
        if (!testing::processEventsUntil([this] { return m_live || !m_error.empty(); }, kRoundSeconds) ||
            !m_live)
            throw std::runtime_error("the live query never delivered its first snapshot " + m_error);
    }

    void warmUp(int rounds)
    {
        for (int round = 0; round < rounds; ++round)
            commit(*m_writer, at("w"), smallDocument(round, "warmup"));
    }

    double commitRound(qint64 round)
    {
        const auto start = std::chrono::steady_clock::now();
        commit(*m_writer, at("c"), smallDocument(round, "commit"));
        return millisecondsSince(start);
    }

    double listenRound(qint64 round)
    {
        const auto start = std::chrono::steady_clock::now();
        commit(*m_writer, at("l"), smallDocument(round, "listen"));
        if (!testing::processEventsUntil([&] { return m_seenRound == round || !m_error.empty(); },
                                         kRoundSeconds) ||
            m_seenRound != round)
            throw std::runtime_error("the listener never saw the commit " + m_error);
        return millisecondsSince(start);
    }

private:
    Path at(const char *id) const { return Path::parse(m_collection + '/' + id); }

    QString m_collection;
    std::shared_ptr<DatabaseEngine> m_writer;
    std::shared_ptr<DatabaseEngine> m_watcher;
    Subscription m_subscription;
    bool m_live = false;
    qint64 m_seenRound = -1;
    std::string m_error;
};

// Even rounds JS first, odd rounds ours first: neither always follows the other.
template<typename CppRound>
void takeTurns(testing::JsPeer &peer, const char *jsOp, int rounds, CppRound cppRound,
               Samples &ours, Samples &theirs)
{
    for (qint64 round = 0; round < rounds; ++round) {
        const bool jsFirst = round % 2 == 0;
        if (jsFirst)
            theirs.ms.push_back(jsRound(peer, jsOp, round));
        ours.ms.push_back(cppRound(round));
        if (!jsFirst)
            theirs.ms.push_back(jsRound(peer, jsOp, round));
    }
}

Figures measure(testing::JsPeer &peer, int rounds, int warmup)
{
    CppSide cpp(QStringLiteral("bench-cpp-") + autoId());
    const QJsonObject opened = peer.request({{"op", "benchOpen"},
                                             {"collection", QStringLiteral("bench-js-") + autoId()},
                                             {"warmup", warmup}},
                                            600);
    if (!opened.value("ok").toBool())
        throw std::runtime_error(opened.value("error").toString().toStdString());
    cpp.warmUp(warmup);
    Figures figures;
    takeTurns(peer, "benchCommit", rounds, [&](qint64 round) { return cpp.commitRound(round); },
              figures.cppCommit, figures.jsCommit);
    takeTurns(peer, "benchListen", rounds, [&](qint64 round) { return cpp.listenRound(round); },
              figures.cppToListener, figures.jsToListener);
    peer.request({{"op", "benchClose"}});
    return figures;
}

// Hands the measured rounds to Google Benchmark as manual time, one iteration a round.
void replay(benchmark::State &state, const Samples *ours, const Samples *theirs)
{
    std::size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(ours->ms[next++ % ours->ms.size()] / 1000);
    state.counters["mean_ms"] = ours->mean();
    state.counters["median_ms"] = ours->median();
    if (theirs) {
        state.counters["js_mean_ms"] = theirs->mean();
        state.counters["js_median_ms"] = theirs->median();
        state.counters["ratio_mean"] = ours->mean() / theirs->mean();
        state.counters["ratio_median"] = ours->median() / theirs->median();
    }
}

void add(const char *name, const Samples &ours, const Samples *theirs)
{
    benchmark::RegisterBenchmark(name, replay, &ours, theirs)
        ->UseManualTime()
        ->Iterations(std::int64_t(ours.ms.size()))
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::optional<int> rounds = bench::roundsOnTheEmulator("hosted_benchmark", 200);
    if (!rounds)
        return 2;

    testing::JsPeer peer;
    QString error;
    if (!peer.start(&error)) {
        std::fprintf(stderr, "hosted_benchmark: %s\n", qPrintable(error));
        return 1;
    }
    Figures figures;
    try {
        figures = measure(peer, *rounds, 200);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "hosted_benchmark: %s\n", failure.what());
        return 1;
    }
    add("JsSdk/Commit", figures.jsCommit, nullptr);
    add("Cpp/Commit", figures.cppCommit, &figures.jsCommit);
    add("JsSdk/CommitToListener", figures.jsToListener, nullptr);
    add("Cpp/CommitToListener", figures.cppToListener, &figures.jsToListener);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
