// The sale batch of docdb_benchmark once more straight against SQLite, but stored the way the
// embedded engine stores documents: whole encoded documents keyed by collection and id, read
// before they are changed, a change-log row for each. What this costs beyond the relational
// floor is the shape of the data; what the engine costs beyond this is its own work.
#include "benchmarks/document_db/sale_documents.h"
#include "plugins/document_db/engines/sqlite/document_store.h"
#include "plugins/document_db/engines/sqlite/value_codec.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace zelvanor;
using namespace zelvanor::docdb;

// Lays the engine's own tables into a temporary database, then works on them directly through
// three prepared statements that every call shares. The constructor fills the shop in one
// transaction, and each sale is one more. A statement is bound, stepped and reset in turn, so it
// is ready for the next key.
class StoredDocumentsShop
{
public:
    StoredDocumentsShop()
    {
        const QString file = QDir(m_dir.path()).filePath("documents.sqlite");
        // The tables must exist before the statements below are prepared, since SQLite cannot
        // prepare a statement on a table that is not there.
        sqlite::DocumentStore(file).open(); // the engine's own tables
        sqlite3_open(file.toUtf8().constData(), &m_db);
        // With WAL and FULL synchronous, each COMMIT waits for the log to reach the disk, and that
        // wait is part of a sale's time.
        exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
        m_select = prepare("SELECT data, update_seconds, update_nanos FROM docdb_documents "
                           "WHERE parent = ?1 AND id = ?2");
        m_upsert = prepare("INSERT INTO docdb_documents "
                           "(parent, id, data, update_seconds, update_nanos) VALUES (?1, ?2, ?3, ?4, ?5) "
                           "ON CONFLICT (parent, id) DO UPDATE SET data = excluded.data, "
                           "update_seconds = excluded.update_seconds, update_nanos = excluded.update_nanos");
        m_log = prepare("INSERT INTO docdb_changes (parent, id) VALUES (?1, ?2)");
        // Filling inside one transaction costs one commit for all the invoices instead of one for
        // each row.
        exec("BEGIN");
        for (int n = 0; n < bench::kInvoices; ++n)
            put(m_invoices, "i" + QByteArray::number(n), invoice(n));
        for (const char *product : kProducts)
            put(m_products, product, sqlite::encodeDocument({{"quantity", qint64(1000000)}}));
        put(m_customers, "customer",
            sqlite::encodeDocument({{"debt", 0.0}, {"ordersCount", qint64(0)}}));
        exec("COMMIT");
    }
    ~StoredDocumentsShop()
    {
        for (sqlite3_stmt *statement : {m_select, m_upsert, m_log})
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }

    void sale(qint64 n)
    {
        // IMMEDIATE takes the write lock at BEGIN, so the reads below already run inside the write
        // transaction.
        exec("BEGIN IMMEDIATE");
        put(m_invoices, "bench" + QByteArray::number(n), invoice(n));
        for (const char *product : kProducts) {
            read(m_products, product);
            // The quantity follows the sale number, so each sale writes new bytes: sale 5 stores
            // 999995.
            put(m_products, product, sqlite::encodeDocument({{"quantity", qint64(1000000 - n)}}));
        }
        read(m_customers, "customer");
        put(m_customers, "customer",
            sqlite::encodeDocument({{"debt", 5000.0 * double(n)}, {"ordersCount", n}}));
        exec("COMMIT");
    }

private:
    static constexpr const char *kProducts[] = {"product0", "product1", "product2"};

    static QByteArray invoice(qint64 n)
    {
        Map data = bench::invoiceData(n);
        // Replaces the serverTimestamp value from invoiceData with the current second and zero
        // nanos before encoding.
        data.insert("createdAt", Timestamp{QDateTime::currentSecsSinceEpoch(), 0});
        return sqlite::encodeDocument(data);
    }
    void exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        return statement;
    }
    void read(const QByteArray &parent, const QByteArray &id)
    {
        bindKey(m_select, parent, id);
        if (sqlite3_step(m_select) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_bytes(m_select, 0));
        // Without the reset, the statement could not be bound and stepped again on the next read.
        sqlite3_reset(m_select);
    }
    void put(const QByteArray &parent, const QByteArray &id, const QByteArray &bytes)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        bindKey(m_upsert, parent, id);
        // SQLITE_STATIC is enough here because the bytes outlive the step and reset that follow
        // within this call.
        sqlite3_bind_blob(m_upsert, 3, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_upsert, 4, now / 1000);
        // A clock of 1234567 ms gives 1234 seconds and 567000000 nanos.
        sqlite3_bind_int64(m_upsert, 5, (now % 1000) * 1000000);
        sqlite3_step(m_upsert);
        sqlite3_reset(m_upsert);
        // Every put adds a change-log row, the seeding puts included.
        bindKey(m_log, parent, id);
        sqlite3_step(m_log);
        sqlite3_reset(m_log);
    }
    static void bindKey(sqlite3_stmt *statement, const QByteArray &parent, const QByteArray &id)
    {
        sqlite3_bind_text(statement, 1, parent.constData(), int(parent.size()), SQLITE_STATIC);
        // The id is copied because callers pass temporaries, and a binding stays in place after
        // reset. The parent can be bound without a copy because it is one of the object's own
        // members.
        sqlite3_bind_text(statement, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    }

    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_select = nullptr;
    sqlite3_stmt *m_upsert = nullptr;
    sqlite3_stmt *m_log = nullptr;
    const QByteArray m_invoices = (bench::kShop + "/invoices").toUtf8();
    const QByteArray m_products = (bench::kShop + "/products").toUtf8();
    const QByteArray m_customers = (bench::kShop + "/customers").toUtf8();
};

void BM_SaleBatchStoredAsDocumentsStraightIntoSqlite(benchmark::State &state)
{
    // Static, so the slow fill runs once, on the first call and before the timed loop. n restarts
    // at 0 on each call, so later runs overwrite the same bench ids.
    static StoredDocumentsShop shop;
    qint64 n = 0;
    for (auto _ : state)
        shop.sale(n++);
}
// Real time is used because most of a sale is spent waiting on disk syncs rather than on the CPU.
BENCHMARK(BM_SaleBatchStoredAsDocumentsStraightIntoSqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
