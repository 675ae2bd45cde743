// Queries over a collection the engine keeps whole in memory must still see every commit that
// finished before them: its own, and those of another engine on the same file (another process),
// with no listener polling for them.
#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/sqlite/document_store.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#include "plugins/document_db/engines/sqlite/value_codec.h"
#include "tests/plugins/document_db/conformance/conformance_support.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>

#include <gtest/gtest.h>

namespace zelvanor::docdb::sqlite {
namespace {

using conformance::ids;
using conformance::run;

class MemoryQueryTest : public ::testing::Test
{
protected:
    QString file() const { return m_dir.filePath("zelvanor.sqlite"); }

    static void addCustomers(Database &db, const QString &collection, int count)
    {
        WriteBatch batch = db.batch();
        for (int i = 0; i < count; ++i)
            batch.set(db.document(QStringLiteral("%1/c%2").arg(collection).arg(i)),
                      {{"phone", QStringLiteral("p%1").arg(i)}, {"debt", 0.0}});
        run(batch.commit());
    }
    static QStringList byPhone(Database &db, const QString &collection, const QString &phone)
    {
        const Query query = db.collection(collection).where("phone", phone);
        const QStringList found = ids(run(query.get()));
        EXPECT_EQ(run(query.count()), found.size()) << phone.toStdString();
        return found;
    }
    // What an engine that has read nothing yet finds in the file.
    QStringList allInFile(const QString &collection) const
    {
        Database fresh(std::make_shared<SqliteEngine>(file()));
        return ids(run(fresh.collection(collection).get()));
    }
    qint64 rawInteger(const char *sql) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open(file().toUtf8().constData(), &db);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        const qint64 value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    QTemporaryDir m_dir;
};

TEST_F(MemoryQueryTest, TheNextQuerySeesEveryFinishedCommitAtOnce)
{
    const QString customers = QStringLiteral("shops/s/customers");
    Database here(std::make_shared<SqliteEngine>(file()));
    Database other(
        std::make_shared<SqliteEngine>(file())); // another connection, as another process
    addCustomers(here, customers, 20);
    ASSERT_EQ(byPhone(here, customers, "p1"), QStringList{"c1"}); // the collection is now kept
    auto doc = [&](Database &db, const char *id) { return db.document(customers + "/" + id); };
    struct Case
    {
        const char *what;
        std::function<void()> change;
        QList<std::pair<QString, QStringList>> found; // phone, customers found by it
    };
    const QList<Case> cases = {
        {"added elsewhere",
         [&] {
             run(doc(other, "n1").set({{"phone", "new"}}));
         },
         {{"new", {"n1"}}}},
        {"changed elsewhere",
         [&] {
             run(doc(other, "c3").update({{"phone", "moved"}}));
         },
         {{"moved", {"c3"}}, {"p3", {}}}},
        {"deleted elsewhere", [&] { run(doc(other, "c4").remove()); }, {{"p4", {}}}},
        {"incremented elsewhere, then here",
         [&] {
             run(doc(other, "c9").update({{"debt", Value::increment(2.0)}}));
             run(doc(here, "c9").update({{"debt", Value::increment(3.0)}, {"phone", "both"}}));
         },
         {{"both", {"c9"}}, {"p9", {}}}},
        {"added here",
         [&] {
             run(doc(here, "n2").set({{"phone", "own"}}));
         },
         {{"own", {"n2"}}}},
        {"changed here",
         [&] {
             run(doc(here, "c5").update({{"phone", "mine"}}));
         },
         {{"mine", {"c5"}}, {"p5", {}}}},
        {"deleted here", [&] { run(doc(here, "c6").remove()); }, {{"p6", {}}}},
        {"the same phone twice",
         [&] {
             run(doc(other, "c7").update({{"phone", "p8"}}));
         },
         {{"p8", {"c7", "c8"}}, {"p7", {}}}},
        {"one of the two changed here",
         [&] {
             run(doc(here, "c8").update({{"phone", "solo"}}));
         },
         {{"p8", {"c7"}}, {"solo", {"c8"}}}},
        {"the other one deleted here", [&] { run(doc(here, "c7").remove()); }, {{"p8", {}}}},
        {"a phone nobody holds any more, added elsewhere",
         [&] {
             run(doc(other, "n3").set({{"phone", "p8"}}));
         },
         {{"p8", {"n3"}}}},
    };
    for (const Case &c : cases) {
        c.change();
        for (const auto &[phone, expected] : c.found)
            EXPECT_EQ(byPhone(here, customers, phone), expected)
                << c.what << ": " << phone.toStdString();
        EXPECT_EQ(ids(run(here.collection(customers).get())), allInFile(customers)) << c.what;
    }
    const DocumentSnapshot c9 =
        run(here.collection(customers).where("phone", "both").get()).documents.value(0);
    EXPECT_EQ(c9.data.value("debt"), Value(5.0));
    EXPECT_EQ(c9.updateTime, run(doc(other, "c9").get()).updateTime);
}

// The index keeps truth values apart from texts, and texts apart from one another.
TEST_F(MemoryQueryTest, AnEqualityOnAKeptCollectionFindsOnlyEqualValues)
{
    const QString flags = QStringLiteral("shops/s/flags");
    Database db(std::make_shared<SqliteEngine>(file()));
    WriteBatch batch = db.batch();
    const QList<std::pair<QString, Value>> stored = {
        {"yes", true}, {"no", false}, {"text", "true"}, {"one", qint64(1)}, {"also", true},
        {"b1", "b1"},  {"none", {}}};
    for (const auto &[id, value] : stored)
        batch.set(db.document(flags + "/" + id), {{"on", value}});
    run(batch.commit());
    auto on = [&](const Value &value) {
        return ids(run(db.collection(flags).where("on", value).get()));
    };
    ASSERT_EQ(ids(run(db.collection(flags).get())).size(), stored.size()); // kept from now on
    const QList<std::pair<Value, QStringList>> cases = {
        {true, {"also", "yes"}}, {false, {"no"}}, {"true", {"text"}}, {"b1", {"b1"}},
        {qint64(1), {"one"}},    {"", {}}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(on(value), expected) << value.debugString().toStdString();
    run(db.document(flags + "/yes").update({{"on", false}}));
    EXPECT_EQ(on(true), QStringList{"also"});
    EXPECT_EQ(on(false), QStringList({"no", "yes"}));
}

TEST_F(MemoryQueryTest, ChangesPrunedFromTheLogBeforeTheyWereSeenAreReadFromTheFile)
{
    const QString customers = QStringLiteral("shops/s/customers");
    Database here(std::make_shared<SqliteEngine>(file()));
    Database other(std::make_shared<SqliteEngine>(file()));
    addCustomers(here, customers, 20);
    ASSERT_EQ(byPhone(here, customers, "p1"), QStringList{"c1"});
    run(other.document(customers + "/c1").update({{"phone", "pruned"}}));
    // An import large enough to push the change above out of the log.
    WriteBatch import = other.batch();
    for (int i = 0; i < 5001; ++i)
        import.set(other.document(QStringLiteral("shops/s/invoices/i%1").arg(i)),
                   {{ "n",
                      qint64(i) }});
    run(import.commit());
    ASSERT_EQ(rawInteger("SELECT count(*) FROM docdb_changes WHERE parent = 'shops/s/customers'"),
              0);
    EXPECT_EQ(byPhone(here, customers, "pruned"), QStringList{"c1"});
    EXPECT_EQ(byPhone(here, customers, "p1"), QStringList{});
}

TEST_F(MemoryQueryTest, WhenTheCacheCannotHoldTheCollectionTheFileAnswers)
{
    constexpr qsizetype kCapacity = 8 * 1024;
    Database here(std::make_shared<SqliteEngine>(file(), kCapacity));
    Database other(std::make_shared<SqliteEngine>(file()));
    const QString large(2 * kCapacity, QLatin1Char('x'));
    struct Case
    {
        const char *what;
        std::function<void(const QString &customers)> change;
        QList<std::pair<QString, QStringList>> found;
    };
    const QList<Case> cases = {
        {"another collection read",
         [&](const QString &) {
             WriteBatch batch = other.batch();
             for (int i = 0; i < 100; ++i) // twice what the cache holds
                 batch.set(other.document(QStringLiteral("products/p%1").arg(i)),
                           {{"name", QString(kCapacity / 50, QLatin1Char('n'))}});
             run(batch.commit());
             ASSERT_EQ(run(here.collection("products").get()).size(), 100);
         },
         {{"p2", {"c2"}}}},
        {"a large document written here",
         [&](const QString &customers) {
             run(here.document(customers + "/c3").update({{"phone", "big"}, {"note", large}}));
         },
         {{"big", {"c3"}}, {"p3", {}}}},
        {"a large document written elsewhere",
         [&](const QString &customers) {
             run(other.document(customers + "/c4").update({{"phone", "big"}, {"note", large}}));
         },
         {{"big", {"c4"}}, {"p4", {}}}},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const QString customers = QStringLiteral("shops/s%1/customers").arg(i);
        addCustomers(here, customers, 20);
        ASSERT_EQ(byPhone(here, customers, "p1"), QStringList{"c1"}) << c.what;
        c.change(customers);
        for (const auto &[phone, expected] : c.found)
            EXPECT_EQ(byPhone(here, customers, phone), expected)
                << c.what << ": " << phone.toStdString();
        EXPECT_EQ(ids(run(here.collection(customers).get())), allInFile(customers)) << c.what;
    }
}

// A document this engine has just written is kept as the bytes it wrote decode, so a later
// read here, or a change made elsewhere, gives the same document as a fresh engine reading the
// file.
TEST_F(MemoryQueryTest, AWrittenDocumentKeptHereReadsAsTheFileHoldsIt)
{
    Database here(std::make_shared<SqliteEngine>(file()));
    Database other(std::make_shared<SqliteEngine>(file()));
    const QString lone(QChar(0xD800));
    struct Case
    {
        const char *what;
        std::function<void(const QString &collection)> readFirst;
    };
    const QList<Case> cases = {
        {"collection read whole", [&](const QString &c) { run(here.collection(c).get()); }},
        {"document read before", [&](const QString &c) { run(here.document(c + "/d").get()); }},
        {"nothing read", [](const QString &) {}},
    };
    // Here and in a fresh engine: the document and the collection's one document.
    auto expectSameAsFile = [&](const QString &collection, const char *what,
                                const char *when) -> DocumentSnapshot {
        Database fresh(std::make_shared<SqliteEngine>(file()));
        const DocumentSnapshot stored = run(fresh.document(collection + "/d").get());
        const DocumentSnapshot seen = run(here.document(collection + "/d").get());
        EXPECT_EQ(Value(seen.data), Value(stored.data)) << what << ", " << when;
        EXPECT_EQ(seen.updateTime, stored.updateTime) << what << ", " << when;
        const QuerySnapshot listed = run(here.collection(collection).get());
        EXPECT_EQ(listed.documents.size(), 1) << what << ", " << when;
        EXPECT_EQ(Value(listed.documents.value(0).data), Value(stored.data))
            << what << ", " << when;
        return stored;
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const QString collection = QStringLiteral("shops/s%1/products").arg(i);
        const DocumentReference mine = here.document(collection + "/d");
        run(mine.set({{"name", "tea"}, {"quantity", qint64(10)}}));
        c.readFirst(collection);
        // UTF-8 cannot hold a lone surrogate: such a write is refused whole, before the engine.
        EXPECT_EQ(conformance::errorOf([&] {
                      run(mine.update(
                          {{"quantity", Value::increment(qint64(-5))}, {"note", "a" + lone}}));
                  }),
                  ErrorCode::InvalidArgument)
            << c.what;
        run(mine.update({{"quantity", Value::increment(qint64(-1))}, {"note", "a"}}));
        const DocumentSnapshot stored = expectSameAsFile(collection, c.what, "after its own write");
        EXPECT_EQ(stored.data.value("note"), Value("a")) << c.what;
        run(other.document(collection + "/d").update({{"quantity", Value::increment(qint64(-2))}}));
        run(mine.update({{"quantity", Value::increment(qint64(-3))}}));
        EXPECT_EQ(expectSameAsFile(collection, c.what, "after changes here and elsewhere")
                      .data.value("quantity"),
                  Value(qint64(4)))
            << c.what;
    }
}

// A kept decoded copy stands for the exact bytes it came from: a row whose bytes changed is
// decoded again, even when its update time and its length stayed the same.
TEST_F(MemoryQueryTest, ARowWhoseBytesChangedIsNotAnsweredFromTheKeptCopy)
{
    const QString path = QStringLiteral("shops/s/products/d");
    Database here(std::make_shared<SqliteEngine>(file()));
    run(here.document(path).set({{"name", "tea"}, {"quantity", qint64(10)}}));
    const DocumentSnapshot kept = run(here.document(path).get());
    ASSERT_EQ(kept.data.value("name"), Value("tea"));

    const QByteArray bytes = encodeDocument({{"name", "tee"}, {"quantity", qint64(10)}});
    ASSERT_EQ(bytes.size(), encodeDocument(kept.data).size());
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "UPDATE docdb_documents SET data = ?1 "
                                 "WHERE parent = 'shops/s/products' AND id = 'd'",
                                 -1, &update, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(update, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(db);

    const DocumentSnapshot read = run(here.document(path).get());
    EXPECT_EQ(read.updateTime, kept.updateTime);
    EXPECT_EQ(read.data.value("name"), Value("tee"));
}

// A collection the cache cannot hold whole is filtered on its stored bytes: decoding all of it
// for every look-up would also start the cache over each time, pushing out everything else.
TEST_F(MemoryQueryTest, AFilteredQueryOnACollectionTooLargeToKeepDecodesOnlyWhatPasses)
{
    constexpr qsizetype kCapacity = 16 * 1024;
    Database writer(std::make_shared<SqliteEngine>(file()));
    WriteBatch batch = writer.batch();
    // Each large one over half the cache, so reading them starts it over at every one.
    for (int i = 0; i < 10; ++i)
        batch.set(writer.document(QStringLiteral("invoices/i%1").arg(i)),
                  {{"phone", "large"}, {"note", QString(9000, QLatin1Char('n'))}});
    for (int i = 0; i < 20; ++i)
        batch.set(writer.document(QStringLiteral("invoices/s%1").arg(i)),
                  {{"phone", QStringLiteral("p%1").arg(i % 5)}});
    run(batch.commit());
    addCustomers(writer, "customers", 5);

    DocumentStore store(file(), kCapacity);
    store.open();
    const Path invoices = Path::parse("invoices");
    EXPECT_EQ(store.query(QuerySpec{invoices, {}, {}, {}}).size(), 30);
    const QuerySpec customer{Path::parse("customers"), {{"phone", Value("p3")}}, {}, {}};
    EXPECT_EQ(store.query(customer).size(), 1); // now kept whole
    const quint64 generation = store.cache().generation();
    for (const char *phone : {"p3", "p4", "none"}) {
        const QList<DocumentSnapshot> found =
            store.query(QuerySpec{invoices, {{"phone", Value(phone)}}, {}, {}});
        EXPECT_EQ(found.size(), QString(phone) == "none" ? 0 : 4) << phone;
        for (const DocumentSnapshot &document : found)
            EXPECT_EQ(document.data.value("phone"), Value(phone)) << phone;
    }
    EXPECT_EQ(store.query(customer).size(), 1);
    EXPECT_EQ(store.cache().generation(), generation); // nothing pushed out
}

// Catching up reads every changed document of every collection kept whole: a damaged one
// fails only the reads of its own collection.
TEST_F(MemoryQueryTest, ADamagedDocumentElsewhereFailsOnlyItsOwnCollection)
{
    const QString damaged = QStringLiteral("shops/a/customers");
    const QString sound = QStringLiteral("shops/b/customers");
    Database here(std::make_shared<SqliteEngine>(file()));
    addCustomers(here, damaged, 5);
    addCustomers(here, sound, 5);
    ASSERT_EQ(byPhone(here, damaged, "p1"), QStringList{"c1"});
    ASSERT_EQ(byPhone(here, sound, "p1"), QStringList{"c1"}); // both kept whole now
    // Another process leaves a damaged row, logged as its change.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray sql =
        QStringLiteral(
            "UPDATE docdb_documents SET data = X'0101617F' WHERE parent = '%1' AND id = 'c2';"
            "INSERT INTO docdb_changes (parent, id) VALUES ('%1', 'c2');")
            .arg(damaged)
            .toUtf8();
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    EXPECT_EQ(byPhone(here, sound, "p3"), QStringList{"c3"});
    EXPECT_EQ(run(here.collection(sound).count()), 5);
    EXPECT_THROW(run(here.collection(damaged).get()), DbError);
    // A commit elsewhere is not failed by it either, and is seen.
    run(here.document(sound + "/c9").set({{"phone", "p9"}}));
    EXPECT_EQ(byPhone(here, sound, "p9"), QStringList{"c9"});
}

} // namespace
} // namespace zelvanor::docdb::sqlite

namespace zelvanor::docdb::sqlite {
namespace {

// The end of a long thread, asked for before anything reads the thread whole: the answer is the
// one memory gives once it is kept whole, and only the documents in it are decoded.
TEST_F(MemoryQueryTest, AFewOrderedOfACollectionNotKeptWholeDecodeOnlyThemselves)
{
    Database writer(std::make_shared<SqliteEngine>(file()));
    WriteBatch batch = writer.batch();
    for (int i = 0; i < 300; ++i) {
        Map data{{"fromAdmin", i % 3 == 0}};
        if (i % 50 != 7) // a few without a time, left out by the ordering
            data.insert("createdAt", Timestamp{1700000000 + i / 4, 0}); // ties of four
        batch.set(
            writer.document(QStringLiteral("threads/t/messages/m%1").arg(i, 3, 10, QChar('0'))),
            data);
    }
    run(batch.commit());
    const Path messages = Path::parse("threads/t/messages");
    const OrderBy newest{"createdAt", Direction::Descending};
    const OrderBy oldest{"createdAt", Direction::Ascending};
    const QList<QuerySpec> queries = {
        {messages, {}, {newest}, 6},
        {messages, {}, {oldest}, 5},
        {messages, {{"fromAdmin", Value(true)}}, {newest}, 4},
        {messages, {}, {newest}, 0},
        {messages, {{"fromAdmin", Value("no such")}}, {newest}, 3},
    };
    auto idsOf = [](const QList<DocumentSnapshot> &documents) {
        QStringList found;
        for (const DocumentSnapshot &document : documents)
            found << document.id();
        return found;
    };
    QList<QStringList> fromFile;
    {
        DocumentStore store(file());
        store.open();
        for (const QuerySpec &query : queries) {
            const QList<DocumentSnapshot> found = store.query(query);
            fromFile << idsOf(found);
            for (const DocumentSnapshot &document : found)
                EXPECT_TRUE(document.data.contains("fromAdmin")) << document.id().toStdString();
        }
        EXPECT_EQ(fromFile[0], (QStringList{"m299", "m298", "m297", "m296", "m295", "m294"}));
        // m297 and m294 are among the newest of both sides: 13 decoded, never the other 287.
        EXPECT_EQ(store.cache().countIn(messages.toString()), 6 + 5 + 4 - 2);
    }
    DocumentStore whole(file());
    whole.open();
    ASSERT_EQ(whole.query(QuerySpec{messages, {}, {}, {}}).size(), 300);
    for (qsizetype i = 0; i < queries.size(); ++i)
        EXPECT_EQ(idsOf(whole.query(queries[i])), fromFile[i]) << i;
}

} // namespace
} // namespace zelvanor::docdb::sqlite
