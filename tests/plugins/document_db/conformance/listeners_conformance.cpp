/*
 * Conformance tests for listeners. Each test subscribes through a Recorder and waits on its
 * snapshot count or contents. The tests cover the first snapshot, each later change with its
 * indices, limited queries, commit order, dropped and cancelled subscriptions, and errors on a bad
 * query. sameChanges renders each change as "type id old->new", so a failure prints both lists as
 * text.
 */
#include "tests/plugins/document_db/conformance/conformance_support.h"
#include "tests/plugins/document_db/conformance/database_conformance.h"

namespace zelvanor::docdb::conformance {

namespace {

using Type = DocumentChange::Type;

// A change the test expects; -1 stands for "not in that result" (oldIndex for Added, newIndex for
// Removed).
struct ExpectedChange
{
    Type type;
    QString id;
    int oldIndex;
    int newIndex;
};

::testing::AssertionResult sameChanges(const QList<ExpectedChange> &expected,
                                       const QList<DocumentChange> &actual)
{
    auto describe = [](Type type, const QString &id, int oldIndex, int newIndex) {
        // Any type that is neither Added nor Modified prints as "removed".
        const char *name = type == Type::Added ? "added" : (type == Type::Modified ? "modified" : "removed");
        return QStringLiteral("%1 %2 %3->%4").arg(name, id).arg(oldIndex).arg(newIndex);
    };
    QStringList want;
    QStringList got;
    for (const ExpectedChange &c : expected)
        want << describe(c.type, c.id, c.oldIndex, c.newIndex);
    for (const DocumentChange &c : actual)
        got << describe(c.type, c.document.id(), c.oldIndex, c.newIndex);
    // The lists are compared in order, so the order of changes counts as well as their content.
    if (want == got)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected [" << want.join(", ").toStdString()
                                         << "], got [" << got.join(", ").toStdString() << "]";
}

} // namespace

TEST_P(DatabaseConformance, QueryListenerStartsWithTheCurrentResult)
{
    const CollectionReference products = collection("products");
    run(products.document("p1").set({{"n", qint64(2)}}));
    run(products.document("p2").set({{"n", qint64(1)}}));
    run(products.document("p3").set({{"other", true}}));
    QueryRecorder recorder;
    // p3 has no "n", so ordering leaves it out; p2 (1) comes before p1 (2), and each arrives as
    // Added with old index -1.
    Subscription subscription = products.orderBy("n").watch(recorder.onNext(), recorder.onError());
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_EQ(ids(recorder.last()), QStringList({"p2", "p1"}));
    EXPECT_TRUE(sameChanges({{Type::Added, "p2", -1, 0}, {Type::Added, "p1", -1, 1}},
                            recorder.last().changes));
    EXPECT_TRUE(recorder.errors.isEmpty());
}

TEST_P(DatabaseConformance, QueryListenerReportsEachChangeWithIndices)
{
    const CollectionReference products = collection("products");
    run(products.document("a").set({{"n", qint64(10)}}));
    run(products.document("b").set({{"n", qint64(20)}}));
    run(products.document("c").set({{"n", qint64(30)}}));
    QueryRecorder recorder;
    Subscription subscription = products.orderBy("n").watch(recorder.onNext(), recorder.onError());
    ASSERT_TRUE(recorder.waitForCount(1));

    struct Step
    {
        const char *name;
        std::function<void()> write;
        QStringList order;
        QList<ExpectedChange> changes;
    };
    // Traced: d=15 goes in between a=10 and b=20 at index 1. Then b changes in place at index 2.
    // Then c moves from 3 to 0 when n becomes 1. Then a is removed from index 1 of c,a,d,b.
    // Finally d, without "n", leaves from index 1 of c,d,b.
    const QList<Step> steps = {
        {"added in the middle", [&] { run(products.document("d").set({{"n", qint64(15)}})); },
         {"a", "d", "b", "c"}, {{Type::Added, "d", -1, 1}}},
        {"modified in place", [&] { run(products.document("b").update({{"x", true}})); },
         {"a", "d", "b", "c"}, {{Type::Modified, "b", 2, 2}}},
        {"moved to the front", [&] { run(products.document("c").update({{"n", qint64(1)}})); },
         {"c", "a", "d", "b"}, {{Type::Modified, "c", 3, 0}}},
        {"removed", [&] { run(products.document("a").remove()); },
         {"c", "d", "b"}, {{Type::Removed, "a", 1, -1}}},
        {"left the result by losing the field",
         [&] { run(products.document("d").update({{"n", Value::deleteField()}})); },
         {"c", "b"}, {{Type::Removed, "d", 1, -1}}},
    };
    for (const Step &step : steps) {
        // Counted before the write, so the wait is for exactly one snapshot newer than this step.
        const qsizetype before = recorder.snapshots.size();
        step.write();
        ASSERT_TRUE(recorder.waitForCount(before + 1)) << step.name;
        EXPECT_EQ(ids(recorder.last()), step.order) << step.name;
        EXPECT_TRUE(sameChanges(step.changes, recorder.last().changes)) << step.name;
    }
    // A write elsewhere changes nothing this listener sees; the next one proves none came.
    run(collection("elsewhere").document("x").set({{"n", qint64(1)}}));
    // Taken after the unrelated write, so a snapshot caused by it would make the count before+2
    // here.
    const qsizetype before = recorder.snapshots.size();
    run(products.document("e").set({{"n", qint64(99)}}));
    ASSERT_TRUE(recorder.waitForCount(before + 1));
    EXPECT_EQ(recorder.snapshots.size(), before + 1);
    // e=99 sorts after c=1 and b=20, at index 2.
    EXPECT_TRUE(sameChanges({{Type::Added, "e", -1, 2}}, recorder.last().changes));
    EXPECT_TRUE(recorder.errors.isEmpty());
}

TEST_P(DatabaseConformance, LimitedListenerPullsInTheNextDocument)
{
    const CollectionReference invoices = collection("invoices");
    for (int i = 1; i <= 4; ++i)
        run(invoices.document(QStringLiteral("i%1").arg(i)).set({{"n", qint64(i)}}));
    QueryRecorder recorder;
    Subscription subscription = invoices.orderBy("n", Direction::Descending).limit(2).watch(
        recorder.onNext(), recorder.onError());
    ASSERT_TRUE(recorder.waitForCount(1));
    // Descending with limit 2 keeps the two largest of n=1..4.
    EXPECT_EQ(ids(recorder.last()), QStringList({"i4", "i3"}));

    run(invoices.document("i5").set({{"n", qint64(5)}}));
    // i5 pushes i3 out, and removing i5 brings i3 back. The waits are on the result itself, so
    // they hold however many snapshots the change takes.
    ASSERT_TRUE(eventually([&] { return ids(recorder.last()) == QStringList({"i5", "i4"}); }));
    run(invoices.document("i5").remove());
    ASSERT_TRUE(eventually([&] { return ids(recorder.last()) == QStringList({"i4", "i3"}); }));
    EXPECT_TRUE(recorder.errors.isEmpty());
}

TEST_P(DatabaseConformance, SnapshotsArriveInCommitOrder)
{
    const DocumentReference counter = document("counters/c");
    run(counter.set({{"n", qint64(0)}}));
    DocumentRecorder recorder;
    Subscription subscription = counter.watch(recorder.onNext(), recorder.onError());
    ASSERT_TRUE(recorder.waitForCount(1));
    // Each increment is awaited before the next, so commits happen in a known order.
    for (int i = 1; i <= 20; ++i)
        run(counter.update({{"n", Value::increment(qint64(1))}}));
    ASSERT_TRUE(eventually([&] { return recorder.last().data.value("n") == Value(qint64(20)); }));
    // Starting at -1 lets the first snapshot (n=0) pass. A strictly greater n rules out both
    // reordered and repeated snapshots.
    qint64 previous = -1;
    for (const DocumentSnapshot &snapshot : recorder.snapshots) {
        const qint64 n = snapshot.data.value("n").integerValue();
        EXPECT_GT(n, previous);
        previous = n;
    }
}

TEST_P(DatabaseConformance, DocumentListenerSeesCreationAndDeletion)
{
    const DocumentReference version = document("app_config/version");
    DocumentRecorder recorder;
    Subscription subscription = version.watch(recorder.onNext(), recorder.onError());
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_FALSE(recorder.last().exists);
    EXPECT_EQ(recorder.last().id(), QStringLiteral("version"));

    run(version.set({{"latestVersion", "1.0.4"}, {"publishedAt", Value::serverTimestamp()}}));
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_TRUE(recorder.last().exists);
    EXPECT_EQ(recorder.last().data.value("latestVersion").stringValue(), "1.0.4");
    EXPECT_TRUE(recorder.last().data.value("publishedAt").isTimestamp());
    // The server timestamp sentinel must be replaced by the commit's own time, the same value the
    // snapshot reports as updateTime.
    EXPECT_EQ(recorder.last().updateTime, recorder.last().data.value("publishedAt").timestampValue());

    run(version.remove());
    ASSERT_TRUE(recorder.waitForCount(3));
    EXPECT_FALSE(recorder.last().exists);
    EXPECT_TRUE(recorder.errors.isEmpty());
}

TEST_P(DatabaseConformance, DroppedListenerHearsNothingMore)
{
    const CollectionReference messages = collection("messages");
    QueryRecorder dropped;
    QueryRecorder kept;
    Subscription droppedSubscription = messages.watch(dropped.onNext(), dropped.onError());
    Subscription keptSubscription = messages.watch(kept.onNext(), kept.onError());
    ASSERT_TRUE(dropped.waitForCount(1));
    ASSERT_TRUE(kept.waitForCount(1));

    // Replacing the subscription with an empty one ends the listener it held.
    droppedSubscription = Subscription();
    EXPECT_FALSE(droppedSubscription.isActive());
    run(messages.document("m1").set({{"text", "hello"}}));
    ASSERT_TRUE(kept.waitForCount(2));
    // The kept listener has seen the write; give stragglers one more turn of the loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped.snapshots.size(), 1);
}

TEST_P(DatabaseConformance, ListenerOnABadQueryGetsAnError)
{
    QueryRecorder recorder;
    // A document path where a collection is expected, passed straight to the engine, must fail
    // with InvalidArgument.
    QuerySpec spec{document("a/b").path(), {}, {}, std::nullopt};
    Subscription subscription =
        db().engine().listenQuery(spec, recorder.onNext(), recorder.onError());
    ASSERT_TRUE(eventually([&] { return !recorder.errors.isEmpty(); }));
    EXPECT_EQ(recorder.errors.first().code(), ErrorCode::InvalidArgument);
    // The error comes through onError only; no snapshot comes before it.
    EXPECT_TRUE(recorder.snapshots.isEmpty());
}

TEST_P(DatabaseConformance, ListenerMayOutliveItsEngine)
{
    QueryRecorder recorder;
    Subscription subscription;
    {
        // The reference exists only in this block, so none made here is left when the database
        // handle is cleared.
        const CollectionReference items = collection("items");
        subscription = items.watch(recorder.onNext(), recorder.onError());
        ASSERT_TRUE(recorder.waitForCount(1));
        run(items.document("x").set({{"n", qint64(1)}}));
        ASSERT_TRUE(recorder.waitForCount(2));
    }
    db() = Database(); // the last handle: the engine goes away
    // Cancelling after the engine is gone must neither fail nor let more snapshots through.
    subscription.cancel();
    EXPECT_FALSE(subscription.isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.snapshots.size(), 2);
}

} // namespace zelvanor::docdb::conformance
