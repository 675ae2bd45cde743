// The hosted engine's local cache holding the big shop's 100,000 invoices (of 3 lines), side by
// side in one run on one emulator: the time from a commit of a sale to the snapshot of a local
// listener on the whole invoice list (newest first), a cold start's first snapshot of that
// list from the cache against the same from the service (an empty cache), and a cold start on
// the cache until it shows a sale another till made while the program was closed (the listener
// resumed from its stored token against one listening from the start). The invoices are stored
// on the emulator once, before the rounds.
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/support/process_events_until.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace zelvanor;
using namespace zelvanor::docdb;

namespace {

using Clock = std::chrono::steady_clock;

const Path kInvoices = Path::parse("stores/bench/invoices");
const Path kProduct = Path::parse("stores/bench/products/p1");

qint64 invoiceCount()
{
    const qint64 n = qEnvironmentVariableIntValue("ZELVANOR_BENCH_INVOICES");
    return n > 0 ? n : 100000;
}

std::shared_ptr<DatabaseEngine> makeEngine(const QString &cacheFolder)
{
    firestore::FirestoreSettings settings;
    settings.projectId = qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT");
    settings.host = qEnvironmentVariable("FIRESTORE_EMULATOR_HOST");
    settings.useTls = false;
    settings.credentials = firestore::FirestoreSettings::Credentials::EmulatorOwner;
    settings.cacheFolder = cacheFolder;
    return std::make_shared<firestore::FirestoreEngine>(settings);
}

Map invoice(qint64 k, bool serverTime)
{
    Array items;
    for (int line = 0; line < 3; ++line)
        items.append(Value(Map{{"productId", Value(QStringLiteral("p%1").arg(line))},
                               {"name", Value(QStringLiteral("منتج %1").arg(line))},
                               {"price", Value(1000.0)},
                               {"cost", Value(600.0)},
                               {"qty", Value(qint64(1 + line))}}));
    return {
        {"items", Value(items)},
        {"total", Value(6000.0)},
        {"paidAmount", Value(6000.0)},
        {"paymentMethod", Value("cash")},
        {"customerName", Value(QStringLiteral("زبون %1").arg(k % 5000))},
        {"customerPhone", Value(QStringLiteral("0790%1").arg(k % 5000))},
        {"soldByName", Value("bench")},
        {"createdAt", serverTime ? Value::serverTimestamp() : Value(Timestamp{1700000000 + k, 0})}};
}

void seedService()
{
    auto server = makeEngine(QString());
    const qint64 n = invoiceCount();
    QCoro::waitFor(
        server->commit({Write{Write::Type::Set, kProduct, {{"quantity", Value(qint64(0))}}}}));
    for (qint64 start = 0; start < n; start += 500) {
        QList<Write> batch;
        for (qint64 k = start; k < std::min(n, start + 500); ++k)
            batch.append(
                Write{Write::Type::Set,
                      kInvoices.child(QStringLiteral("i%1").arg(k, 6, 10, QLatin1Char('0'))),
                      invoice(k, false)});
        QCoro::waitFor(server->commit(std::move(batch)));
    }
}

// A listener's error ends it: said on stderr, so that a round that waits in vain shows why.
void reportError(const DbError &error)
{
    std::fprintf(stderr, "listener error: %s\n", qPrintable(error.message()));
}

QuerySpec newestFirst()
{
    return QuerySpec{kInvoices, {}, {OrderBy{"createdAt", Direction::Descending}}, {}};
}

// Listens to the invoice list on a new engine and returns the time to its first snapshot that
// holds at least `least` invoices (a cache still empty releases an empty one first, which is
// no answer).
double firstSnapshotMs(std::shared_ptr<DatabaseEngine> &engine, Subscription &subscription,
                       qsizetype &shown, qsizetype least)
{
    const auto start = Clock::now();
    bool got = false;
    subscription = engine->listenQuery(
        newestFirst(),
        [&](const QuerySnapshot &s) {
            if (!got && s.size() >= least) {
                got = true;
                shown = s.size();
            }
        },
        reportError);
    testing::processEventsUntil([&] { return got; }, 600);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Shared
{
    QTemporaryDir warmCache;
};

void coldStartFromService(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir empty;
        auto engine = makeEngine(empty.path());
        Subscription subscription;
        qsizetype shown = 0;
        state.SetIterationTime(firstSnapshotMs(engine, subscription, shown, invoiceCount()) / 1000);
        state.counters["shown"] = double(shown);
    }
}

void coldStartFromCache(benchmark::State &state, Shared *shared)
{
    for (auto _ : state) {
        auto engine = makeEngine(shared->warmCache.path());
        Subscription subscription;
        qsizetype shown = 0;
        state.SetIterationTime(firstSnapshotMs(engine, subscription, shown, invoiceCount()) / 1000);
        state.counters["shown"] = double(shown);
        // Let the service's answer land before the next round opens the file again.
        testing::processEventsUntil([] { return false; }, 1);
    }
}

// A sale by another till, straight to the service, while no program holds the cache.
QString saleElsewhere(qint64 k)
{
    auto elsewhere = makeEngine(QString());
    const QString id = QStringLiteral("elsewhere%1").arg(k);
    QCoro::waitFor(
        elsewhere->commit({Write{Write::Type::Set, kInvoices.child(id), invoice(k, false)}}));
    return id;
}

// From a new engine's listen until its list holds `id`.
double untilShownMs(std::shared_ptr<DatabaseEngine> &engine, const QString &id)
{
    const auto start = Clock::now();
    bool got = false;
    Subscription subscription = engine->listenQuery(
        newestFirst(),
        [&](const QuerySnapshot &s) {
            for (const auto &doc : s.documents) {
                if (doc.id() == id) {
                    got = true;
                    return;
                }
            }
        },
        reportError);
    testing::processEventsUntil([&] { return got; }, 600);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Let the service's answer land before the next round opens the file again.
    testing::processEventsUntil([] { return false; }, 1);
    return ms;
}

void coldStartInSync(benchmark::State &state, Shared *shared, bool warm)
{
    qint64 k = 10 * invoiceCount() + (warm ? 0 : invoiceCount());
    for (auto _ : state) {
        const QString id = saleElsewhere(k++);
        QTemporaryDir empty;
        auto engine = makeEngine(warm ? shared->warmCache.path() : empty.path());
        state.SetIterationTime(untilShownMs(engine, id) / 1000);
    }
}

void commitToLocalSnapshot(benchmark::State &state, Shared *shared)
{
    auto engine = makeEngine(shared->warmCache.path());
    qsizetype latest = 0;
    bool first = false;
    Subscription subscription = engine->listenQuery(
        newestFirst(),
        [&](const QuerySnapshot &s) {
            latest = s.size();
            first = true;
        },
        reportError);
    testing::processEventsUntil([&] { return first; }, 600);
    qint64 k = invoiceCount();
    int unshown = 0;
    for (auto _ : state) {
        const qsizetype before = latest;
        QList<Write> sale{
            Write{Write::Type::Set, kInvoices.child(QStringLiteral("new%1").arg(k)),
                  invoice(k, true)},
            Write{Write::Type::Update, kProduct, {{"quantity", Value::increment(qint64(-1))}}}};
        ++k;
        const auto start = Clock::now();
        auto committing = engine->commit(std::move(sale));
        if (!testing::processEventsUntil([&] { return latest > before; }, 60))
            ++unshown; // the sale never showed within a minute
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        QCoro::waitFor(std::move(committing)); // the service's answer, outside the timing
    }
    state.counters["cached_invoices"] = double(latest);
    state.counters["unshown"] = double(unshown);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("FIRESTORE_EMULATOR_HOST").isEmpty()) {
        std::fprintf(stderr, "run through scripts/bench-offline-cache (needs the emulator)\n");
        return 1;
    }
    const auto seeding = Clock::now();
    seedService();
    std::fprintf(stderr, "stored %lld invoices on the emulator in %.1f s\n",
                 qlonglong(invoiceCount()),
                 std::chrono::duration<double>(Clock::now() - seeding).count());
    Shared shared;
    {
        // The cache the other rounds start from: filled by one listener from the service.
        auto engine = makeEngine(shared.warmCache.path());
        Subscription subscription;
        qsizetype shown = 0;
        const double ms = firstSnapshotMs(engine, subscription, shown, invoiceCount());
        std::fprintf(stderr, "cache filled with %lld invoices in %.1f s\n", qlonglong(shown),
                     ms / 1000);
        testing::processEventsUntil([] { return false; }, 2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("CommitToLocalSnapshot", commitToLocalSnapshot, &shared)
        ->UseManualTime()
        ->Iterations(200)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ColdStartFromCache", coldStartFromCache, &shared)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ColdStartFromService", coldStartFromService)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ColdStartInSyncResumed", coldStartInSync, &shared, true)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ColdStartInSyncFromScratch", coldStartInSync, &shared, false)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
