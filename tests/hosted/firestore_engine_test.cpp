// What the Cloud Firestore engine adds to the shared conformance suite: how values travel on
// the wire, the sentinels as field transforms, and listeners on the real emulator.
#include "engine/engine.h"
#include "engine/pending_work.h"
#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/hosted/emulator_env.h"
#include "tests/support/batch_then_follower.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

using testing::EmulatorEnv;

class FirestoreEngineTest : public ::testing::Test
{
protected:
    // Every test talks to the emulator through an engine made with owner settings.
    void SetUp() override
    {
        ZELVANOR_REQUIRE_EMULATORS(m_env);
        m_db = testing::makeOwnerEngine(m_env);
    }

    // Each test writes under a root of its own, so tests may run side by side.
    Path at(const QString &path) const { return Path::parse(m_root + QLatin1Char('/') + path); }

    DocumentSnapshot get(const QString &path)
    {
        return testing::run(m_db->getDocument(at(path)));
    }
    // testing::run drives the task to its end. A failed commit surfaces as a thrown DbError, which
    // the missing-document test catches.
    void commit(QList<Write> writes) { testing::run(m_db->commit(std::move(writes))); }
    void set(const QString &path, Map data, bool merge = false)
    {
        // With merge false the data replaces the document. With true it is combined with what is
        // stored.
        commit({Write{Write::Type::Set, at(path), std::move(data), merge}});
    }
    void update(const QString &path, Map data)
    {
        commit({Write{Write::Type::Update, at(path), std::move(data)}});
    }

    EmulatorEnv m_env = EmulatorEnv::fromEnvironment();
    std::shared_ptr<DatabaseEngine> m_db;
    // For example, at("things/a") becomes "engine/<id>/things/a", a document two levels under this
    // test's own root.
    QString m_root = QStringLiteral("engine/") + autoId();
};

// big is 2^53 + 1, which no double holds exactly, so reading it back unchanged shows integers
// travel as integers. wholeDouble 5.0 must stay a double and not collapse to 5. The dotted key
// must stay one key and not become a field path.
TEST_F(FirestoreEngineTest, EveryKindOfValueComesBackWithItsKind)
{
    const Timestamp when{1767225600, 123456000};
    const Map data{
        {"int", Value(qint64(5))},
        {"wholeDouble", Value(5.0)},
        {"double", Value(2.5)},
        {"big", Value(qint64(9007199254740993))},
        {"when", Value(when)},
        {"text", Value(QStringLiteral("سلام"))},
        {"bytes", Value(QByteArray("\x00\x01\xff", 3))},
        {"flag", Value(true)},
        {"nothing", Value()},
        {"list", Value(Array{Value(1), Value(1.5), Value("a")})},
        {"map", Value(Map{{"inner", Value(Map{{"x", Value(0.0)}})}})},
        {"odd key.with dots", Value("kept")},
    };
    set("things/a", data);
    const DocumentSnapshot doc = get("things/a");
    ASSERT_TRUE(doc.exists);
    EXPECT_TRUE(doc.data.value("int").isInteger());
    EXPECT_TRUE(doc.data.value("wholeDouble").isDouble());
    EXPECT_EQ(doc.data.value("big").integerValue(), qint64(9007199254740993));
    EXPECT_EQ(doc.data.value("when").timestampValue(), when);
    EXPECT_EQ(doc.data.value("text").stringValue(), QStringLiteral("سلام"));
    EXPECT_EQ(doc.data.value("bytes").bytesValue(), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(doc.data.value("nothing").isNull());
    EXPECT_TRUE(doc.data.value("list").arrayValue().at(0).isInteger());
    EXPECT_TRUE(doc.data.value("list").arrayValue().at(1).isDouble());
    EXPECT_TRUE(
        doc.data.value("map").mapValue().value("inner").mapValue().value("x").isDouble());
    EXPECT_EQ(doc.data.value("odd key.with dots").stringValue(), QStringLiteral("kept"));
    // After the kind checks, the whole map must compare equal to what was written.
    EXPECT_EQ(doc.data, data);
    EXPECT_GT(doc.updateTime.seconds, 0);
}

TEST_F(FirestoreEngineTest, ACommitIsPendingUntilAnsweredAndFinishingWaitsForTheWriteItStarts)
{
    const auto firestore = std::dynamic_pointer_cast<firestore::FirestoreEngine>(m_db);
    ASSERT_TRUE(firestore);
    engine::Engine host(engine::EngineProject::forDataFolder());
    engine::PendingWork &pending = engine::PendingWork::of(host);
    // Registers the engine's activity with PendingWork, so finish() waits on the engine's
    // outstanding commits.
    pending.addCheck([firestore] { return firestore->activity(); });
    const WorkActivity before = firestore->activity();

    // The context object scopes the connection to this test.
    QObject context;
    bool followerWritten = false;
    // The follower write is started from the batch's completion. finish() therefore has to keep
    // waiting for a commit that did not exist when it was called.
    QCoro::connect(testing::commitBatchThenFollower(Database(m_db), 20, m_root), &context,
                   [&followerWritten] { followerWritten = true; });
    // On the wire: its answer can only come through the event loop.
    EXPECT_TRUE(firestore->activity().pending);
    EXPECT_TRUE(pending.finish(std::chrono::seconds(60)));
    EXPECT_TRUE(followerWritten);
    // Exactly two commits were started, the batch and the follower, and none is left pending.
    EXPECT_EQ(firestore->activity(), (WorkActivity{before.started + 2, false}));
    EXPECT_TRUE(get(testing::kFollowerDocument).exists);
}

// The second set merges. keep survives untouched, gone is deleted, nested gets a replaced b and a
// server-set c beside the old a, and a key with backticks is stored as given.
TEST_F(FirestoreEngineTest, MergeCombinesMapsDeeplyAndDeletesFields)
{
    set("things/m", {{"keep", Value(1)},
                     {"gone", Value(2)},
                     {"nested", Value(Map{{"a", Value(1)}, {"b", Value(2)}})}});
    set("things/m",
        {{"gone", Value::deleteField()},
         {"nested", Value(Map{{"b", Value(3)}, {"c", Value::serverTimestamp()}})},
         {"weird `key`", Value(true)}},
        true);
    const DocumentSnapshot doc = get("things/m");
    EXPECT_EQ(doc.data.value("keep"), Value(1));
    EXPECT_FALSE(doc.data.contains("gone"));
    const Map nested = doc.data.value("nested").mapValue();
    EXPECT_EQ(nested.value("a"), Value(1));
    EXPECT_EQ(nested.value("b"), Value(3));
    EXPECT_TRUE(nested.value("c").isTimestamp());
    EXPECT_TRUE(doc.data.value("weird `key`").booleanValue());
}

TEST_F(FirestoreEngineTest, TransformsRunOnTheServer)
{
    set("things/t", {{"count", Value(1)},
                     {"total", Value(1.5)},
                     {"tags", Value(Array{Value("a"), Value("b")})}});
    // count 1 + 2 = 3 stays an integer, and total 1.5 + 1.0 = 2.5 stays a double. arrayUnion adds
    // only c, because b is already there, giving [a, b, c].
    update("things/t", {{"count", Value::increment(qint64(2))},
                        {"total", Value::increment(1.0)},
                        {"tags", Value::arrayUnion({Value("b"), Value("c")})},
                        {"at", Value::serverTimestamp()}});
    // Removing a from [a, b, c] leaves [b, c].
    update("things/t", {{"tags", Value::arrayRemove({Value("a")})}});
    const DocumentSnapshot doc = get("things/t");
    EXPECT_TRUE(doc.data.value("count").isInteger());
    EXPECT_EQ(doc.data.value("count").integerValue(), 3);
    EXPECT_TRUE(doc.data.value("total").isDouble());
    EXPECT_EQ(doc.data.value("total").doubleValue(), 2.5);
    EXPECT_EQ(doc.data.value("tags"), Value(Array{Value("b"), Value("c")}));
    EXPECT_TRUE(doc.data.value("at").isTimestamp());
}

TEST_F(FirestoreEngineTest, UpdatingAMissingDocumentFailsAndWritesNothing)
{
    try {
        // Both writes go in one commit, so the refused update must also keep the set of things/x
        // from landing.
        commit({Write{Write::Type::Set, at("things/x"), {{"a", Value(1)}}},
                Write{Write::Type::Update, at("things/missing"), {{"a", Value(1)}}}});
        FAIL() << "the update of a missing document went through";
    } catch (const DbError &error) {
        EXPECT_EQ(error.code(), ErrorCode::NotFound) << error.what();
    }
    EXPECT_FALSE(get("things/x").exists);
}

// Without a cache the commit goes straight to the service, which has no create-or-update of its
// own: a create refused for a stored document goes again as its update.
TEST_F(FirestoreEngineTest, CreateOrUpdateWithoutACacheAddsToAStoredDocument)
{
    auto settings = testing::ownerSettings(m_env);
    settings.cacheFolder.clear();
    m_db = std::make_shared<firestore::FirestoreEngine>(settings);
    // Each sale creates its invoice and creates or updates customer c1. The fourth field holds the
    // transforms used when c1 already exists.
    const auto sale = [&](const QString &invoice, double debt) {
        return m_db->commit(
            {Write{Write::Type::Create, at("invoices/" + invoice), {{"debt", Value(debt)}}},
             Write{Write::Type::CreateOrUpdate,
                   at("customers/c1"),
                   {{"name", Value("Mona")}, {"debt", Value(debt)}, {"ordersCount", Value(1)}},
                   false,
                   {{"debt", Value::increment(debt)},
                    {"ordersCount", Value::increment(qint64(1))}}}});
    };
    // Both sales are started before either is run, so both may try to create c1. The one refused
    // must go again as the increment update.
    QCoro::Task<void> first = sale("i1", 3.0);
    QCoro::Task<void> second = sale("i2", 4.0);
    testing::run(std::move(first));
    testing::run(std::move(second));
    testing::run(sale("i3", 0.5));
    // debt 3.0 + 4.0 + 0.5 = 7.5 and ordersCount 1 + 1 + 1 = 3. Only the first create's name and
    // values are written, and the later two are increments.
    const Map expected{{"name", Value("Mona")}, {"debt", Value(7.5)}, {"ordersCount", Value(3)}};
    EXPECT_EQ(get("customers/c1").data, expected);
    try {
        // The invoice create is refused for i1. The whole commit fails, so the customer's
        // increment does not apply either.
        testing::run(sale("i1", 9.0));
        ADD_FAILURE() << "an invoice stored already was created again";
    } catch (const DbError &error) {
        EXPECT_EQ(error.code(), ErrorCode::AlreadyExists);
    }
    EXPECT_EQ(get("customers/c1").data, expected);
}

TEST_F(FirestoreEngineTest, QueriesFilterOrderLimitAndCount)
{
    set("stores/s/items/a", {{"kind", Value("x")}, {"rank", Value(1)}});
    set("stores/s/items/b", {{"kind", Value("x")}, {"rank", Value(3.5)}});
    set("stores/s/items/c", {{"kind", Value("x")}}); // no rank: left out when ordering by it
    set("stores/s/items/d", {{"kind", Value("y")}, {"rank", Value(2)}});
    set("stores/other/items/e", {{"kind", Value("x")}, {"rank", Value(9)}});

    // Filtering kind == x and ordering by rank descending gives b (3.5) then a (1). c has no rank
    // and drops out, d has another kind, and e sits in another store's collection.
    QuerySpec query{at("stores/s/items"), {{"kind", Value("x")}},
                    {{"rank", Direction::Descending}}, std::nullopt};
    const QuerySnapshot all = testing::run(m_db->runQuery(query));
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.documents[0].id(), "b");
    EXPECT_EQ(all.documents[1].id(), "a");
    // The count has no ordering, so c, which lacks rank, is counted: a, b and c give 3.
    EXPECT_EQ(testing::run(m_db->runCount(QuerySpec{at("stores/s/items"),
                                                      {{"kind", Value("x")}}, {}, {}})),
              3);
    query.limit = 1;
    const QuerySnapshot first = testing::run(m_db->runQuery(query));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.documents[0].id(), "b");
}

// Both listeners report the current state first, then again after each commit that touches what
// they watch.
TEST_F(FirestoreEngineTest, ListenersSeeTheCurrentResultThenEachCommit)
{
    set("stores/s/items/a", {{"rank", Value(1)}});
    QList<QuerySnapshot> seen;
    QList<DocumentSnapshot> docSeen;
    auto sub = m_db->listenQuery(
        QuerySpec{at("stores/s/items"), {}, {{"rank", Direction::Ascending}}, {}},
        [&](const QuerySnapshot &s) { seen.append(s); },
        [](const DbError &e) { ADD_FAILURE() << e.what(); });
    auto docSub = m_db->listenDocument(
        at("stores/s/items/b"), [&](const DocumentSnapshot &s) { docSeen.append(s); },
        [](const DbError &e) { ADD_FAILURE() << e.what(); });
    // Both first reports arrive through the event loop: the query holds a alone, and document b
    // does not exist yet.
    ASSERT_TRUE(testing::processEventsUntil([&] { return !seen.isEmpty() && !docSeen.isEmpty(); }));
    EXPECT_EQ(seen[0].size(), 1);
    EXPECT_FALSE(docSeen[0].exists);

    set("stores/s/items/b", {{"rank", Value(0)}});
    ASSERT_TRUE(testing::processEventsUntil([&] { return seen.size() >= 2 && docSeen.size() >= 2; }));
    ASSERT_EQ(seen[1].size(), 2);
    EXPECT_EQ(seen[1].documents[0].id(), "b");
    // The second snapshot lists only the change, b added at index 0.
    ASSERT_EQ(seen[1].changes.size(), 1);
    EXPECT_EQ(seen[1].changes[0].type, DocumentChange::Type::Added);
    EXPECT_EQ(seen[1].changes[0].newIndex, 0);
    EXPECT_TRUE(docSeen[1].exists);
    EXPECT_EQ(docSeen[1].data.value("rank"), Value(0));
}

} // namespace
} // namespace zelvanor::docdb
