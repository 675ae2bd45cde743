/*
 * Conformance tests for values and paths. Each kind of value must read back exactly, and integers
 * and doubles stay distinct yet match each other in filters. Further tests cover a missing
 * document, that reads are not marked as cached, documents in sub-collections, values that must be
 * refused, and paths of the wrong kind.
 */
#include "tests/plugins/document_db/conformance/conformance_support.h"
#include "tests/plugins/document_db/conformance/database_conformance.h"

#include <limits>

namespace zelvanor::docdb::conformance {

namespace {

// Edge cases per kind: both zeros, NaN and infinities, the smallest denormal, the int64 limits,
// and 2^53+1, which no double can hold. Also non-ASCII text and keys, bytes holding zero bytes, a
// timestamp with negative seconds, nested containers, and empty ones.
Map everyKind()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    return Map{
        {"null", Value()},
        {"true", true},
        {"false", false},
        {"int5", qint64(5)},
        {"double5", 5.0},
        {"zero", qint64(0)},
        {"negativeZero", -0.0},
        {"nan", nan},
        {"inf", inf},
        {"negativeInf", -inf},
        {"tiny", std::numeric_limits<double>::denorm_min()},
        {"intMax", std::numeric_limits<qint64>::max()},
        {"intMin", std::numeric_limits<qint64>::min()},
        {"beyondDoubles", qint64(9007199254740993)},
        {"text", QStringLiteral("فاتورة ١٢ 🧾 \"quoted\" / slash")},
        {"emptyText", QString()},
        {"bytes", QByteArray("\x00\x01\xff\x00z", 5)},
        {"emptyBytes", QByteArray()},
        {"timestamp", Timestamp{1767225600, 123456789}},
        {"beforeEpoch", Timestamp{-86400, 999999999}},
        {"array", Array{qint64(1), 1.0, "one", Array{Value(), Map{{"deep", true}}}}},
        {"emptyArray", Array()},
        {"emptyMap", Map()},
        {"nested", Map{{"level1", Map{{"level2", Map{{"int", qint64(-7)}, {"double", -7.0}}}}}}},
        {"arabic key مفتاح", "value"},
    };
}

} // namespace

TEST_P(DatabaseConformance, EveryKindOfValueReadsBackExactly)
{
    const DocumentReference ref = document("values/all");
    run(ref.set(everyKind()));
    const DocumentSnapshot snapshot = run(ref.get());
    ASSERT_TRUE(snapshot.exists);
    EXPECT_EQ(snapshot.id(), QStringLiteral("all"));
    const Map expected = everyKind();
    // The key lists are compared first, so a field that is added or dropped fails even when every
    // shared value matches.
    EXPECT_EQ(snapshot.data.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_TRUE(sameValue(it.value(), snapshot.data.value(it.key())))
            << "field " << it.key().toStdString();
}

TEST_P(DatabaseConformance, IntegersAndDoublesStayApartInQueriesToo)
{
    const CollectionReference numbers = collection("numbers");
    run(numbers.document("i").set({{"n", qint64(5)}}));
    run(numbers.document("d").set({{"n", 5.0}}));
    // A plain query goes by id, so "d" comes before "i".
    const QuerySnapshot all = run(numbers.get());
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(sameValue(5.0, all.documents[0].data.value("n")));       // "d"
    EXPECT_TRUE(sameValue(qint64(5), all.documents[1].data.value("n"))); // "i"
    // The database compares numbers by value: 5 matches 5.0.
    EXPECT_EQ(run(numbers.where("n", qint64(5)).get()).size(), 2);
    EXPECT_EQ(run(numbers.where("n", 5.0).count()), 2);
}

TEST_P(DatabaseConformance, MissingDocumentHasNoData)
{
    const DocumentSnapshot snapshot = run(document("values/nothing").get());
    EXPECT_FALSE(snapshot.exists);
    // A missing document still carries its id and path, but no fields.
    EXPECT_TRUE(snapshot.data.isEmpty());
    EXPECT_EQ(snapshot.id(), QStringLiteral("nothing"));
    EXPECT_EQ(snapshot.path, document("values/nothing").path());
}

// A database that can be reached answers reads itself: nothing is marked as a cache's answer.
TEST_P(DatabaseConformance, ReadsOfAReachableDatabaseAreNotFromTheCache)
{
    run(document("marks/m1").set({{"n", qint64(1)}}));
    const DocumentSnapshot stored = run(document("marks/m1").get());
    EXPECT_TRUE(stored.exists);
    EXPECT_FALSE(stored.fromCache);
    // A document that does not exist is not reported as cached either.
    EXPECT_FALSE(run(document("marks/none").get()).fromCache);
    const QuerySnapshot all = run(collection("marks").get());
    EXPECT_EQ(all.size(), 1);
    EXPECT_FALSE(all.fromCache);
}

TEST_P(DatabaseConformance, DocumentsLiveInSubCollections)
{
    run(document("shops/s1").set({{"name", "shop"}}));
    run(document("shops/s1/products/p1").set({{"name", "product"}}));
    EXPECT_EQ(run(document("shops/s1").get()).data.value("name").stringValue(), "shop");
    EXPECT_EQ(run(document("shops/s1/products/p1").get()).data.value("name").stringValue(),
              "product");
    // A parent's deletion leaves its sub-collections in place, as in the hosted database.
    run(document("shops/s1").remove());
    EXPECT_TRUE(run(document("shops/s1/products/p1").get()).exists);
}

TEST_P(DatabaseConformance, UnstorableValuesAreRefused)
{
    const DocumentReference ref = document("values/bad");
    struct Case
    {
        const char *name;
        Map data;
    };
    // Each case must be refused. They are timestamp nanos outside 0..999999999, an empty field
    // name at any depth, sentinels inside arrays or unions, and deleteField in a plain set.
    const QList<Case> cases = {
        {"nanos above range", {{"t", Timestamp{10, 1000000000}}}},
        {"negative nanos", {{"t", Timestamp{10, -1}}}},
        {"empty field name", {{"", qint64(1)}}},
        {"empty nested field name", {{"m", Map{{"", qint64(1)}}}}},
        {"server time in an array", {{"a", Array{Value::serverTimestamp()}}}},
        {"increment in an array", {{"a", Array{qint64(1), Value::increment(qint64(1))}}}},
        {"sentinel in a nested array", {{"m", Map{{"a", Array{Array{Value::deleteField()}}}}}}},
        {"union holding a sentinel", {{"a", Value::arrayUnion({Value::serverTimestamp()})}}},
        {"delete in a plain set", {{"gone", Value::deleteField()}}},
    };
    for (const Case &c : cases) {
        // errorOf gives nullopt when nothing throws, so a write that is accepted fails this check.
        EXPECT_EQ(errorOf([&] { run(ref.set(c.data)); }), ErrorCode::InvalidArgument) << c.name;
    }
    // None of the refused writes may leave a document behind.
    EXPECT_FALSE(run(ref.get()).exists);
}

TEST_P(DatabaseConformance, WrongKindsOfPathAreInvalidArguments)
{
    const Path collectionPath = collection("things").path();
    const Path documentPath = document("things/a").path();
    DatabaseEngine &engine = db().engine();
    // The engine is called directly, with a path of the wrong kind for each operation: a
    // collection where a document is expected, and the reverse.
    EXPECT_EQ(errorOf([&] { run(engine.getDocument(collectionPath)); }),
              ErrorCode::InvalidArgument);
    EXPECT_EQ(errorOf([&] { run(engine.commit({Write{Write::Type::Set, collectionPath, {}}})); }),
              ErrorCode::InvalidArgument);
    EXPECT_EQ(errorOf([&] { run(engine.runQuery(QuerySpec{documentPath, {}, {}, {}})); }),
              ErrorCode::InvalidArgument);
    EXPECT_EQ(errorOf([&] { run(engine.runCount(QuerySpec{documentPath, {}, {}, {}})); }),
              ErrorCode::InvalidArgument);
}

} // namespace zelvanor::docdb::conformance
