// The embedded engine on a shop holding 100,000 invoices: a sale's batch against the same work
// written straight against SQLite, the delay from a commit to a listener on every invoice, and
// the first snapshot of all of them.
#include "benchmarks/document_db/sale_documents.h"
#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/sqlite/document_store.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#include "plugins/document_db/engines/sqlite/value_codec.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>

using namespace zelvanor;
using namespace zelvanor::docdb;
using zelvanor::bench::invoiceData;
using zelvanor::bench::kInvoices;
using zelvanor::bench::kShop;

namespace {


// Blocks until the task finishes by running the event loop inside QCoro::waitFor. Taking the task
// by value lets callers pass a fresh commit() directly.
void waitFor(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

// Builds one sale as a single uncommitted batch: a new invoice "bench<n>", a decrement of one on
// each of the three products, and increments of the customer's debt by 5000 and order count by 1.
// The increments are relative, so each committed sale moves the stored values further.
WriteBatch saleBatch(const Database &db, qint64 n)
{
    WriteBatch batch = db.batch();
    // The invoice id is built from n, so callers take n from shop.next++ to get a new document
    // each time.
    batch.set(db.document(kShop + "/invoices/bench" + QString::number(n)), invoiceData(n));
    for (int p = 0; p < 3; ++p)
        batch.update(db.document(kShop + "/products/product" + QString::number(p)),
                     {{"quantity", Value::increment(qint64(-1))}});
    batch.update(db.document(kShop + "/customers/customer"),
                 {{"debt", Value::increment(5000.0)}, {"ordersCount", Value::increment(qint64(1))}});
    return batch;
}

// One shop file, filled once for the whole run.
struct Shop
{
    // Opens or creates zelvanor.sqlite. When ZELVANOR_BENCH_SHOP names a folder that already holds
    // the file, filling is skipped. Otherwise it writes kInvoices invoices, three products and one
    // customer.
    Shop()
    {
        // ZELVANOR_BENCH_SHOP names a folder to keep the filled shop in between runs.
        const QString kept = qEnvironmentVariable("ZELVANOR_BENCH_SHOP");
        // Without the variable, the file lives in the QTemporaryDir, which removes it when Shop is
        // destroyed. dir is declared before folder, so its path is ready here.
        folder = kept.isEmpty() ? dir.path() : kept;
        const QString file = QDir(folder).filePath("zelvanor.sqlite");
        const bool filled = !kept.isEmpty() && QFile::exists(file);
        db = Database(sqlite::SqliteEngine::forFile(file));
        // Starting from the current milliseconds gives bench ids that differ from those of earlier
        // runs kept in the same folder.
        next = QDateTime::currentMSecsSinceEpoch();
        if (filled)
            return;
        // Each batch writes ids i<start> through i<start+999>; with 100,000 invoices that is 100
        // commits.
        for (int start = 0; start < kInvoices; start += 1000) {
            WriteBatch batch = db.batch();
            for (int n = start; n < start + 1000; ++n)
                batch.set(db.document(kShop + "/invoices/i" + QString::number(n)), invoiceData(n));
            waitFor(batch.commit());
        }
        // These are the rows that saleBatch updates. A quantity of 1000000 leaves room for many
        // decrements.
        WriteBatch setup = db.batch();
        for (int p = 0; p < 3; ++p)
            setup.set(db.document(kShop + "/products/product" + QString::number(p)),
                      {{"quantity", qint64(1000000)}});
        setup.set(db.document(kShop + "/customers/customer"), {{"debt", 0.0}, {"ordersCount", qint64(0)}});
        waitFor(setup.commit());
    }
    // A function-local static, so the filling is paid once per process, outside any measured loop,
    // and every later benchmark shares the same file.
    static Shop &instance()
    {
        static Shop shop;
        return shop;
    }

    QTemporaryDir dir;
    QString folder;
    Database db;
    qint64 next = 0;
};

// One sale per iteration, built and committed, with the wait for completion included. UseRealTime
// reports wall time, which includes any work done off the calling thread.
void BM_SaleBatchThroughTheEngine(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    for (auto _ : state) {
        WriteBatch batch = saleBatch(shop.db, shop.next++);
        waitFor(batch.commit());
    }
}
BENCHMARK(BM_SaleBatchThroughTheEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same sale as plain rows, prepared statements and one transaction.
struct RawShop
{
    // Builds the same data as plain tables in WAL mode with synchronous FULL. It prefills
    // kInvoices invoice rows without stock updates, so the invoices table is as large as the
    // engine's.
    RawShop()
    {
        sqlite3_open(QDir(dir.path()).filePath("raw.sqlite").toUtf8().constData(), &db);
        exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
             "CREATE TABLE invoices (id TEXT PRIMARY KEY, total REAL, paid REAL, method TEXT,"
             " customer TEXT, phone TEXT, seller TEXT, number INTEGER, created INTEGER,"
             " items TEXT);"
             "CREATE TABLE products (id TEXT PRIMARY KEY, quantity INTEGER);"
             "CREATE TABLE customers (id TEXT PRIMARY KEY, debt REAL, orders INTEGER);"
             "INSERT INTO products VALUES ('product0', 1000000), ('product1', 1000000),"
             " ('product2', 1000000);"
             "INSERT INTO customers VALUES ('customer', 0, 0);");
        // Most columns are constants; only the id, number, created time and items are bound for
        // each sale.
        sqlite3_prepare_v2(db,
                           "INSERT INTO invoices VALUES (?1, 15000, 15000, 'cash', 'زبون',"
                           " '07701234567', 'الموظف', ?2, ?3, ?4)",
                           -1, &insertInvoice, nullptr);
        sqlite3_prepare_v2(db, "UPDATE products SET quantity = quantity - 1 WHERE id = ?1", -1,
                           &updateProduct, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE customers SET debt = debt + 5000, orders = orders + 1 "
                           "WHERE id = 'customer'",
                           -1, &updateCustomer, nullptr);
        // The whole prefill runs in one transaction, so there is a single commit instead of one
        // per row.
        exec("BEGIN");
        for (int n = 0; n < kInvoices; ++n)
            sale(QByteArray("i") + QByteArray::number(n), n, false);
        exec("COMMIT");
    }
    ~RawShop()
    {
        sqlite3_finalize(insertInvoice);
        sqlite3_finalize(updateProduct);
        sqlite3_finalize(updateCustomer);
        sqlite3_close(db);
    }
    void exec(const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Inserts one invoice and, when stock is true, also runs the three product decrements and the
    // customer update. The caller opens and closes the transaction. Each statement is reset after
    // its step so it can run again.
    void sale(const QByteArray &id, qint64 n, bool stock)
    {
        static const QByteArray items =
            R"([{"productId":"product0","name":"منتج رقم 0","price":2500,"cost":1800,"qty":1},)"
            R"({"productId":"product1","name":"منتج رقم 1","price":2500,"cost":1800,"qty":2},)"
            R"({"productId":"product2","name":"منتج رقم 2","price":2500,"cost":1800,"qty":3}])";
        // SQLITE_TRANSIENT makes SQLite copy the id, since the caller's byte array may not outlive
        // the step. items is static, so SQLITE_STATIC suffices for it.
        sqlite3_bind_text(insertInvoice, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insertInvoice, 2, n);
        sqlite3_bind_int64(insertInvoice, 3, QDateTime::currentMSecsSinceEpoch());
        sqlite3_bind_text(insertInvoice, 4, items.constData(), int(items.size()), SQLITE_STATIC);
        sqlite3_step(insertInvoice);
        sqlite3_reset(insertInvoice);
        if (!stock)
            return;
        static const char *products[] = {"product0", "product1", "product2"};
        for (const char *product : products) {
            sqlite3_bind_text(updateProduct, 1, product, -1, SQLITE_STATIC);
            sqlite3_step(updateProduct);
            sqlite3_reset(updateProduct);
        }
        sqlite3_step(updateCustomer);
        sqlite3_reset(updateCustomer);
    }

    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    sqlite3_stmt *insertInvoice = nullptr;
    sqlite3_stmt *updateProduct = nullptr;
    sqlite3_stmt *updateCustomer = nullptr;
};

// Each iteration is one BEGIN IMMEDIATE … COMMIT transaction, matching one engine commit. BEGIN
// IMMEDIATE takes the write lock at the start.
void BM_SaleBatchStraightIntoSqlite(benchmark::State &state)
{
    static RawShop raw;
    qint64 n = 0;
    for (auto _ : state) {
        raw.exec("BEGIN IMMEDIATE");
        raw.sale(QByteArray("bench") + QByteArray::number(n), n, true);
        ++n;
        raw.exec("COMMIT");
    }
}
BENCHMARK(BM_SaleBatchStraightIntoSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Watches every invoice newest first and waits for the first snapshot before timing. Each
// iteration then commits a sale and spins until a delivered snapshot's first document carries
// number n.
void BM_CommitToListenerOnAllInvoices(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    qint64 seen = -1;
    std::chrono::steady_clock::time_point delivered;
    Subscription subscription =
        shop.db.collection(kShop + "/invoices")
            .orderBy("createdAt", Direction::Descending)
            .watch([&](const QuerySnapshot &snapshot) {
                delivered = std::chrono::steady_clock::now();
                seen = snapshot.documents.first().data.value("number").integerValue();
            });
    QEventLoop loop;
    while (seen < 0)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        const qint64 n = shop.next++;
        const auto start = std::chrono::steady_clock::now();
        WriteBatch batch = saleBatch(shop.db, n);
        QCoro::Task<void> commit = batch.commit();
        while (seen != n)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        // The time ends when the callback stamped delivered, not when this loop noticed it.
        state.SetIterationTime(std::chrono::duration<double>(delivered - start).count());
        // The commit task is finished off the clock, so no commit is left pending when the next
        // iteration starts.
        waitFor(std::move(commit));
    }
}
BENCHMARK(BM_CommitToListenerOnAllInvoices)->Unit(benchmark::kMillisecond)->UseManualTime();

// Measures the time from watch() to the first snapshot on the shared engine, which earlier
// benchmarks may already have used.
void BM_FirstSnapshotOfAllInvoices(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    QEventLoop loop;
    for (auto _ : state) {
        qsizetype size = -1;
        const auto start = std::chrono::steady_clock::now();
        Subscription subscription =
            shop.db.collection(kShop + "/invoices")
                .orderBy("createdAt", Direction::Descending)
                .watch([&](const QuerySnapshot &snapshot) { size = snapshot.size(); });
        while (size < 0)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(size);
        // Let the worker drop the listener before the next round starts the clock.
        subscription.cancel();
        QCoro::waitFor(shop.db.document("x/y").get());
    }
}
BENCHMARK(BM_FirstSnapshotOfAllInvoices)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same on an engine of its own each time: nothing of the file decoded yet, as on the first
// screen after the program starts.
void BM_FirstSnapshotOnAFreshEngine(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    const QString file = QDir(shop.folder).filePath("zelvanor.sqlite");
    QEventLoop loop;
    for (auto _ : state) {
        // Building the engine and opening the file stay outside the measured span.
        state.PauseTiming();
        Database db(std::make_shared<sqlite::SqliteEngine>(file));
        QCoro::waitFor(db.document("x/y").get()); // the file is open before the clock starts
        state.ResumeTiming();
        qsizetype size = -1;
        const auto start = std::chrono::steady_clock::now();
        Subscription subscription =
            db.collection(kShop + "/invoices")
                .orderBy("createdAt", Direction::Descending)
                .watch([&](const QuerySnapshot &snapshot) { size = snapshot.size(); });
        while (size < 0)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_FirstSnapshotOnAFreshEngine)->Unit(benchmark::kMillisecond)->UseManualTime();

// The parts of the engine's work on its worker, measured on a connection of their own.
void BM_StoreQueryOfAllInvoices(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    sqlite::DocumentStore store(QDir(shop.folder).filePath("zelvanor.sqlite"));
    store.open();
    // The spec is built by position: the invoices collection path, an empty second field, an order
    // of createdAt descending, and an empty fourth field.
    QuerySpec spec{Path::parse(kShop + "/invoices"), {}, {{"createdAt", Direction::Descending}}, {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(store.query(spec).size());
}
BENCHMARK(BM_StoreQueryOfAllInvoices)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreQueryOfAllInvoicesNothingDecoded(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    QuerySpec spec{Path::parse(kShop + "/invoices"), {}, {{"createdAt", Direction::Descending}}, {}};
    std::unique_ptr<sqlite::DocumentStore> store;
    for (auto _ : state) {
        state.PauseTiming();
        // Dropping the old store first means the new one starts with nothing left from the
        // previous round.
        store.reset(); // the previous round's documents are freed off the clock
        store = std::make_unique<sqlite::DocumentStore>(QDir(shop.folder).filePath("zelvanor.sqlite"));
        store->open();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->query(spec).size());
    }
}
BENCHMARK(BM_StoreQueryOfAllInvoicesNothingDecoded)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes the same sale as saleBatch as a plain list of Write entries committed on the store's own
// connection. It shares shop.next, so its bench ids never collide with those of the engine
// benchmarks.
void BM_StoreSaleBatch(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    sqlite::DocumentStore store(QDir(shop.folder).filePath("zelvanor.sqlite"));
    store.open();
    for (auto _ : state) {
        QList<Write> writes;
        const qint64 n = shop.next++;
        writes.append(Write{Write::Type::Set, Path::parse(kShop + "/invoices/bench" + QString::number(n)),
                            invoiceData(n)});
        for (int p = 0; p < 3; ++p)
            writes.append(Write{Write::Type::Update,
                                Path::parse(kShop + "/products/product" + QString::number(p)),
                                {{"quantity", Value::increment(qint64(-1))}}});
        writes.append(Write{Write::Type::Update, Path::parse(kShop + "/customers/customer"),
                            {{"debt", Value::increment(5000.0)},
                             {"ordersCount", Value::increment(qint64(1))}}});
        store.commit(writes);
    }
}
BENCHMARK(BM_StoreSaleBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Encodes one invoice with a createdAt timestamp once, then times only the decoding. The counter
// reports the encoded size.
void BM_DecodeOneInvoice(benchmark::State &state)
{
    Map data = invoiceData(7);
    data.insert("createdAt", Timestamp{1700000000, 0});
    const QByteArray bytes = sqlite::encodeDocument(data);
    sqlite::DocumentDecoder decoder;
    for (auto _ : state)
        benchmark::DoNotOptimize(decoder.decode(bytes).size());
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_DecodeOneInvoice);

// Steps through the raw rows of the invoices' parent path without decoding them, giving the floor
// beneath the store query. Summing the blob sizes keeps the reads from being optimized away.
void BM_StepThroughAllInvoiceRows(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    sqlite3 *db = nullptr;
    sqlite3_open(QDir(shop.folder).filePath("zelvanor.sqlite").toUtf8().constData(), &db);
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, data FROM docdb_documents WHERE parent = ?1", -1, &select,
                       nullptr);
    const QByteArray parent = (kShop + "/invoices").toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, parent.constData(), int(parent.size()), SQLITE_STATIC);
        qint64 bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW)
            bytes += sqlite3_column_bytes(select, 1);
        sqlite3_reset(select);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_StepThroughAllInvoiceRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // QEventLoop, which the benchmarks run, needs a QCoreApplication to exist for the whole run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
