// Reads of collections large enough to be decoded on several threads while they are read.
#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#include "tests/plugins/document_db/conformance/conformance_support.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace zelvanor::docdb::sqlite {
namespace {

using conformance::run;

// `SetUp` writes these in batches of 1000: four full commits, then one of 500.
constexpr int kDocuments = 4500;
const QString kCollection = QStringLiteral("stores/s/invoices");

// The id is padded to five digits, so `idOf(42)` is "d00042". Text order then matches numeric
// order, which `expectIdOrder` relies on.
QString idOf(int n)
{
    return QStringLiteral("d%1").arg(n, 5, 10, QLatin1Char('0'));
}

// `number` is passed separately from `n`, so a test can move a document in the order while its
// other fields stay tied to `n`.
Map invoice(int n, qint64 number)
{
    return Map{{"number", number},
               {"customerName", QStringLiteral("زبون %1").arg(n)},
               {"items", Array{Map{{"qty", qint64(n % 7)}, {"name", "منتج"}}}}};
}

class LargeReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database db = fresh();
        for (int start = 0; start < kDocuments; start += 1000) {
            WriteBatch batch = db.batch();
            for (int n = start; n < std::min(start + 1000, kDocuments); ++n)
                batch.set(db.document(kCollection + "/" + idOf(n)), invoice(n, n));
            run(batch.commit());
        }
    }
    // An engine of its own: nothing decoded yet.
    Database fresh() const
    {
        return Database(std::make_shared<SqliteEngine>(m_dir.filePath("zelvanor.sqlite")));
    }
    // Opens a separate sqlite connection that bypasses the engine. This lets stored bytes be
    // changed without any engine seeing the write.
    void rawSql(const QString &sql) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(m_dir.filePath("zelvanor.sqlite").toUtf8().constData(), &db),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Descending order puts the highest `number` first.
    static Query byNumber(const Database &db)
    {
        return db.collection(kCollection).orderBy("number", Direction::Descending);
    }
    // Every document, in order, holds what `numberOf` says was written to it.
    static void expectAll(const QuerySnapshot &snapshot, const std::function<qint64(int)> &numberOf,
                          const char *what)
    {
        ASSERT_EQ(snapshot.size(), kDocuments) << what;
        for (int i = 0; i < kDocuments; ++i) {
            const DocumentSnapshot &document = snapshot.documents[i];
            // The id "d00042" becomes "00042" after the first character is dropped, which `toInt`
            // reads as 42.
            const int n = document.id().mid(1).toInt();
            ASSERT_TRUE(conformance::sameMap(invoice(n, numberOf(n)), document.data))
                << what << " at " << i;
            // The comparison is strict, so it also checks that no two documents share a `number`.
            if (i > 0) {
                ASSERT_GT(snapshot.documents[i - 1].data.value("number").integerValue(),
                          document.data.value("number").integerValue())
                    << what << " at " << i;
            }
        }
    }

    // Unordered, the documents come by id: the rows' own order, kept through the decoding.
    static void expectIdOrder(const Database &db, const char *what)
    {
        const QuerySnapshot snapshot = run(db.collection(kCollection).get());
        ASSERT_EQ(snapshot.size(), kDocuments) << what;
        for (int i = 0; i < kDocuments; ++i)
            ASSERT_EQ(snapshot.documents[i].id(), idOf(i)) << what;
    }

    QTemporaryDir m_dir;
};

TEST_F(LargeReadTest, ADamagedRowFailsTheWholeReadWhereverItLies)
{
    struct Case
    {
        const char *what;
        int row;
        const char *damage; // SQL expression over the stored bytes `data`
        bool inTheFields;   // a filter reading one field meets it (trailing bytes it does not)
    };
    const Case cases[] = {
        {"first row cut short", 0, "substr(data, 1, length(data) - 3)", true},
        {"middle row with an unknown kind", kDocuments / 2, "X'0101617F'", true},
        {"last row with trailing bytes", kDocuments - 1, "CAST(data || X'00' AS BLOB)", false},
        {"a row near the end with a count cut short", kDocuments - 10, "X'FFFFFFFF'", true},
    };
    // Each case's damaged row is rewritten at its end, so only one row is damaged at any time.
    for (const Case &c : cases) {
        // The ids and collection path have no quotes, so splicing them into the SQL text is enough
        // here.
        rawSql(
            QStringLiteral("UPDATE docdb_documents SET data = %1 WHERE parent = '%2' AND id = '%3'")
                .arg(QLatin1String(c.damage), kCollection, idOf(c.row)));
        Database db = fresh();
        // Whichever way it is read, the error names the damaged document, to be mended.
        const QString damagedPath = kCollection + "/" + idOf(c.row);
        // Each read uses a fresh engine, so nothing decoded earlier can answer from memory.
        const std::pair<const char *, std::function<void()>> reads[] = {
            {"ordered query", [&] { run(byNumber(fresh()).get()); }},
            {"filtered count",
             [&] { run(fresh().collection(kCollection).where("number", qint64(-1)).count()); }},
            {"the document itself", [&] { run(fresh().document(damagedPath).get()); }},
        };
        for (const auto &[how, read] : reads) {
            // Trailing bytes leave the fields readable, so a field filter cannot notice that
            // damage.
            if (!c.inTheFields && how == std::string_view("filtered count"))
                continue;
            try {
                read();
                ADD_FAILURE() << c.what << ", " << how << ": the read succeeded";
            } catch (const DbError &error) {
                EXPECT_EQ(error.code(), ErrorCode::Internal) << c.what << ", " << how;
                EXPECT_EQ(error.message(), "a stored document is damaged: " + damagedPath)
                    << c.what << ", " << how;
            }
        }
        // A listener must report the damage as its only event, with no partial first snapshot.
        conformance::QueryRecorder listener;
        Database listening = fresh();
        Subscription subscription =
            byNumber(listening).watch(listener.onNext(), listener.onError());
        ASSERT_TRUE(conformance::eventually([&] { return !listener.errors.isEmpty(); })) << c.what;
        EXPECT_EQ(listener.errors.first().code(), ErrorCode::Internal) << c.what;
        EXPECT_EQ(listener.errors.first().message(), "a stored document is damaged: " + damagedPath)
            << c.what;
        EXPECT_TRUE(listener.snapshots.isEmpty()) << c.what;

        // Written again, the document reads back whole with all the others.
        run(db.document(kCollection + "/" + idOf(c.row)).set(invoice(c.row, c.row)));
        expectAll(
            run(byNumber(fresh()).get()), [](int n) { return qint64(n); }, c.what);
        expectIdOrder(fresh(), c.what);
    }
}

TEST_F(LargeReadTest, DocumentsDecodedBeforeAndChangedSinceMergeInOrder)
{
    // This first read makes `db` decode every document, so its next read can mix decoded copies
    // with changed rows.
    Database db = fresh();
    expectAll(
        run(byNumber(db).get()), [](int n) { return qint64(n); }, "first read");
    // Another connection moves a few documents from the bottom, the middle and the top of the
    // order to new places: the second read mixes what this engine decoded with fresh rows.
    const QList<int> moved = {0, 1, kDocuments / 2, kDocuments - 2, kDocuments - 1};
    // For example, 0 becomes 100000 and 4499 becomes 144990. Every moved number exceeds 4499, so
    // these documents go to the top of the descending order, newest-moved first.
    auto numberOf = [&](int n) { return moved.contains(n) ? qint64(n) * 10 + 100000 : qint64(n); };
    Database other = fresh();
    WriteBatch batch = other.batch();
    for (int n : moved)
        batch.set(other.document(kCollection + "/" + idOf(n)), invoice(n, numberOf(n)));
    run(batch.commit());
    // Same engine as the first read: documents it decoded earlier must give way to the rows
    // `other` changed.
    expectAll(run(byNumber(db).get()), numberOf, "read again");
    expectIdOrder(db, "read again");
    // A fresh engine decodes everything anew and must agree with the engine that read before.
    expectAll(run(byNumber(fresh()).get()), numberOf, "fresh engine");
    expectIdOrder(fresh(), "fresh engine");
}

TEST_F(LargeReadTest, AListenersFirstSnapshotAddsEveryDocumentInOrder)
{
    Database db = fresh();
    const Query query = byNumber(db);
    // Nothing decoded yet, then the same query again on the same engine.
    for (const char *what : {"fresh engine", "listening again"}) {
        conformance::QueryRecorder listener;
        Subscription subscription = query.watch(listener.onNext(), listener.onError());
        ASSERT_TRUE(listener.waitForCount(1)) << what;
        const QuerySnapshot &first = listener.last();
        expectAll(
            first, [](int n) { return qint64(n); }, what);
        // The first snapshot reports one change per document, each an addition.
        ASSERT_EQ(first.changes.size(), kDocuments) << what;
        for (int i = 0; i < kDocuments; ++i) {
            const DocumentChange &change = first.changes[i];
            ASSERT_EQ(change.type, DocumentChange::Type::Added) << what << " at " << i;
            // An added document had no earlier position, so `oldIndex` is -1 and `newIndex` is its
            // place in the snapshot.
            ASSERT_EQ(change.oldIndex, -1) << what << " at " << i;
            ASSERT_EQ(change.newIndex, i) << what << " at " << i;
            ASSERT_EQ(change.document.path, first.documents[i].path) << what << " at " << i;
            ASSERT_EQ(change.document.updateTime, first.documents[i].updateTime) << what;
        }
    }
}

} // namespace
} // namespace zelvanor::docdb::sqlite
