/*
 * Crash and multi-process tests for the SQLite document engine: each test drives the child program
 * DOCDB_TEST_CHILD in a mode named by its first argument, always with the shared database file
 * second, then inspects that file from this process. The sales test kills children with SIGKILL
 * mid-run and checks that every batch is wholly present or absent. The increment test checks that
 * two processes incrementing one counter lose no update and that a third process's listener sees
 * the final value. The last two check that listeners and queries here report commits made by
 * another process.
 */
#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#include "tests/plugins/document_db/conformance/conformance_support.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvanor::docdb::sqlite {
namespace {

using conformance::eventually;
using conformance::run;

// Starting quantity of each product. Each committed sales batch takes one unit from every product,
// so after n batches each product holds kStock - n.
constexpr qint64 kStock = 1000000;

class RobustnessTest : public ::testing::Test
{
protected:
    QString file() const { return m_dir.filePath("zelvanor.sqlite"); }
    // A fresh connection each time, as after a restart.
    Database reopen() const { return Database(std::make_shared<SqliteEngine>(file())); }
    std::unique_ptr<QProcess> start(const QStringList &arguments) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(DOCDB_TEST_CHILD),
                       QStringList{arguments[0], file()} + arguments.mid(1));
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }
    // Collects stdout across polls so that a line split over two reads still matches. Only a
    // complete line equal to the given text counts; a partial "rea" never does.
    static bool waitForLine(QProcess &process, const QByteArray &line)
    {
        QByteArray seen;
        return conformance::eventually([&] {
            seen += process.readAllStandardOutput();
            return seen.split('\n').contains(line);
        });
    }

    QTemporaryDir m_dir;
};

// State lives in one file across all 30 rounds, so every round checks every batch committed so
// far, not just its own.
TEST_F(RobustnessTest, KilledInTheMiddleOfSalesEveryBatchIsWholeOrAbsent)
{
    {
        Database db = reopen();
        WriteBatch setup = db.batch();
        for (int p = 0; p < 3; ++p)
            setup.set(db.document(QStringLiteral("stores/s/products/p%1").arg(p)),
                      {{"quantity", kStock}});
        // The customer starts with debt 0.0 as a double and ordersCount 0 as an integer; the
        // checks at the end compare each field against count in the matching type.
        setup.set(db.document("stores/s/customers/c"), {{"debt", 0.0}, {"ordersCount", qint64(0)}});
        run(setup.commit());
    }
    // Batch numbers the children printed, gathered over all rounds. A batch reported in an earlier
    // round must still be there in every later one.
    QSet<qint64> reported;
    auto *random = QRandomGenerator::global();
    for (int round = 0; round < 30; ++round) {
        auto child = start({"sales"});
        QByteArray output;
        // Every few rounds the kill waits for a batch to be reported first, so that a slow start
        // on a busy machine cannot leave all of them killed before their first commit.
        if (round % 5 == 0) {
            ASSERT_TRUE(eventually([&] {
                output += child->readAllStandardOutput();
                return output.contains('\n');
            }));
        }
        // Kills somewhere in [20, 250) ms, so the kill lands at different points of a commit from
        // round to round.
        QTest::qWait(int(random->bounded(20, 250)));
        child->kill(); // SIGKILL
        ASSERT_TRUE(child->waitForFinished(10000));
        output += child->readAllStandardOutput();
        // Every non-empty stdout line is taken as a batch number. Output read after the kill still
        // counts, because a line that was printed belongs to a batch the child reported.
        for (const QByteArray &line : output.split('\n')) {
            if (!line.isEmpty())
                reported.insert(line.toLongLong());
        }

        // A new connection, as after a restart, so the file is reread after the crash and no state
        // from an earlier Database is reused.
        Database db = reopen();
        const QuerySnapshot invoices = run(db.collection("stores/s/invoices").get());
        const qint64 count = invoices.size();
        QSet<qint64> present;
        for (const DocumentSnapshot &invoice : invoices.documents) {
            // A half-written invoice would show up here as a wrong number of fields, a missing
            // timestamp or fewer than 3 items.
            ASSERT_EQ(invoice.data.size(), 4) << invoice.id().toStdString();
            ASSERT_TRUE(invoice.data.value("createdAt").isTimestamp());
            ASSERT_EQ(invoice.data.value("items").arrayValue().size(), 3);
            present.insert(invoice.data.value("n").integerValue());
        }
        // Batches are numbered from the count of invoices, so whole batches are 0..count-1.
        for (qint64 n = 0; n < count; ++n)
            ASSERT_TRUE(present.contains(n)) << "round " << round << ", invoice " << n;
        // Catches the opposite failure: a batch the child reported as done but which did not
        // survive the kill.
        for (qint64 n : std::as_const(reported))
            ASSERT_TRUE(present.contains(n)) << "reported batch " << n << " is missing";
        for (int p = 0; p < 3; ++p) {
            const DocumentSnapshot product =
                run(db.document(QStringLiteral("stores/s/products/p%1").arg(p)).get());
            // Products, customer and invoice must all agree on count. With 17 invoices, each
            // product holds 999983 and the customer has debt 17.0 and ordersCount 17; one extra
            // decrement would mean a batch was applied in part.
            ASSERT_EQ(product.data.value("quantity"), Value(kStock - count)) << "round " << round;
        }
        const DocumentSnapshot customer = run(db.document("stores/s/customers/c").get());
        ASSERT_TRUE(conformance::sameValue(double(count), customer.data.value("debt")));
        ASSERT_TRUE(conformance::sameValue(count, customer.data.value("ordersCount")));
    }
    // Holds because every fifth round waits for a reported line before killing.
    EXPECT_FALSE(reported.isEmpty());
}

// The watcher must report "ready" before either incrementer starts, so that its listener exists
// before the first increment commits.
TEST_F(RobustnessTest, TwoProcessesIncrementingLoseNothingAndAThirdSeesTheEnd)
{
    run(reopen().document("counters/c").set({{"n", qint64(0)}}));
    auto watcher = start({"watch", "2000"});
    ASSERT_TRUE(waitForLine(*watcher, "ready"));
    auto first = start({"increment", "1000"});
    auto second = start({"increment", "1000"});
    // 120 s per child allows for the retries that two writers contending for one file can cause.
    // On a non-zero exit, the child's stdout is shown in the failure message.
    for (QProcess *child : {first.get(), second.get()}) {
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
    }
    // 1000 + 1000 increments from 0 must end at exactly 2000; any lower value means one process
    // wrote over the other's increment.
    EXPECT_EQ(run(reopen().document("counters/c").get()).data.value("n"), Value(qint64(2000)));
    // The watcher may already have ended while the event loop ran above.
    if (watcher->state() != QProcess::NotRunning) {
        ASSERT_TRUE(watcher->waitForFinished(30000));
    }
    EXPECT_EQ(watcher->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watcher->exitCode(), 0);
    // The watcher prints "seen 2000" once its own listener has delivered the final value.
    EXPECT_TRUE(watcher->readAllStandardOutput().contains("seen 2000"));
}

// Listeners and reads in this process must reflect a commit made in another process. The second
// round writes identical contents, so an answer built from data already decoded here would repeat
// the old update time and fail the time checks.
TEST_F(RobustnessTest, AnotherProcessesCommitIsNeverAnsweredFromWhatThisOneDecoded)
{
    Database db = reopen();
    const QString product = QStringLiteral("stores/s/products/p");
    run(db.document(product).set({{"quantity", qint64(1)}}));
    conformance::QueryRecorder products;
    conformance::DocumentRecorder one;
    Subscription a =
        db.collection("stores/s/products").watch(products.onNext(), products.onError());
    Subscription b = db.document(product).watch(one.onNext(), one.onError());
    ASSERT_TRUE(products.waitForCount(1));
    ASSERT_TRUE(one.waitForCount(1));
    // Highest update time seen so far. Each rewrite by the child must move the document's update
    // time strictly past it.
    Timestamp seen = run(db.document(product).get()).updateTime;

    // New contents, then the very same contents again: only the update time tells them apart.
    for (const qint64 quantity : {qint64(2), qint64(2)}) {
        // Number of snapshots delivered before this round, so the wait below looks only for one
        // the child's commit caused.
        const qsizetype delivered = one.snapshots.size();
        auto child = start({"rewrite", QString::number(quantity)});
        ASSERT_TRUE(child->waitForFinished(30000));
        ASSERT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();

        const DocumentSnapshot got = run(db.document(product).get());
        EXPECT_EQ(got.data.value("quantity"), Value(quantity));
        EXPECT_GT(got.updateTime, seen);
        seen = got.updateTime;
        // The document listener must deliver a snapshot carrying the child's update time and
        // value, not just any new snapshot.
        ASSERT_TRUE(eventually([&] { return one.snapshots.size() > delivered; }));
        EXPECT_EQ(one.last().updateTime, got.updateTime);
        EXPECT_EQ(one.last().data.value("quantity"), Value(quantity));
        // The collection listener can lag behind the document listener, so its own arrival is
        // waited for by update time.
        ASSERT_TRUE(
            eventually([&] { return products.last().documents[0].updateTime == got.updateTime; }));
        EXPECT_EQ(products.last().documents[0].data.value("quantity"), Value(quantity));
        // A one-shot query on the watched collection must also report the new update time, not one
        // kept from the listener's earlier result.
        const QuerySnapshot queried = run(db.collection("stores/s/products").get());
        ASSERT_EQ(queried.size(), 1);
        EXPECT_EQ(queried.documents[0].updateTime, got.updateTime);
    }
    EXPECT_TRUE(products.errors.isEmpty());
    EXPECT_TRUE(one.errors.isEmpty());
}

// No listener runs here, so nothing can prompt a refresh of the collection before the query runs
// again.
TEST_F(RobustnessTest, AQueryWithNobodyListeningSeesAnotherProcessesCommitAtOnce)
{
    Database db = reopen();
    const QString products = QStringLiteral("stores/s/products");
    run(db.document(products + "/p").set({{"quantity", qint64(1)}}));
    run(db.document(products + "/q").set({{"quantity", qint64(5)}}));
    auto withQuantity = [&](qint64 quantity) {
        return conformance::ids(run(db.collection(products).where("quantity", quantity).get()));
    };
    ASSERT_EQ(withQuantity(1), QStringList{"p"}); // the collection is now read whole
    // The child rewrites the product to quantity 7 in its own process.
    auto child = start({"rewrite", "7"});
    ASSERT_TRUE(child->waitForFinished(30000));
    ASSERT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
    EXPECT_EQ(withQuantity(7), QStringList{"p"});
    // Quantity 1 must now match nothing. The filtered query and count() must both see the child's
    // commit on their first call after it.
    EXPECT_EQ(withQuantity(1), QStringList{});
    EXPECT_EQ(run(db.collection(products).where("quantity", qint64(7)).count()), 1);
}

} // namespace
} // namespace zelvanor::docdb::sqlite
