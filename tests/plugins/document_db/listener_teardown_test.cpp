#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#include "tests/plugins/document_db/conformance/conformance_support.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace zelvanor::docdb::sqlite {
namespace {

using conformance::run;

QCoro::Task<void> setCount(Database db, qint64 n)
{
    const DocumentReference item = db.document("items/a");
    const Map data{{"n", n}};
    co_await item.set(data);
}

// A commit made while this thread is blocked: its snapshots stay queued here.
void commitElsewhere(const Database &db, qint64 n)
{
    std::thread committer([db, n] { QCoro::waitFor(setCount(db, n)); });
    committer.join();
}

class ListenerTeardownTest : public ::testing::Test
{
protected:
    QString file() const { return m_dir.filePath("zelvanor.sqlite"); }
    QTemporaryDir m_dir;
};

// Qt destroys what is still queued at exit under its own lock; a listener that ends there
// and posts or deletes anything hangs the program.
TEST_F(ListenerTeardownTest, AProgramEndsWithSnapshotsStillQueued)
{
    for (const char *mode : {"dropped", "outliving", "deferred"}) {
        SCOPED_TRACE(mode);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(LISTENER_EXIT_CHILD), {QString::fromLatin1(mode), file()});
        ASSERT_TRUE(child.waitForStarted(10000));
        const bool ended = child.waitForFinished(60000);
        if (!ended) {
            child.kill();
            child.waitForFinished(10000);
        }
        ASSERT_TRUE(ended) << "the child hung at exit";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_EQ(child.readAllStandardOutput().trimmed(), "exited");
    }
}

// What a listener captures goes when it is dropped, on its thread, not when its queued
// snapshots are finally thrown away.
TEST_F(ListenerTeardownTest, ADroppedListenerLetsGoOfItsCallbacksAtOnce)
{
    Database db(std::make_shared<SqliteEngine>(file()));
    auto state = std::make_shared<int>(0);
    std::weak_ptr<int> watched = state;
    int heard = 0;
    Subscription query = db.collection("items").watch(
        [state, &heard](const QuerySnapshot &) { ++heard; }, {});
    Subscription document = db.document("items/a").watch(
        [state, &heard](const DocumentSnapshot &) { ++heard; }, {});
    state.reset();
    commitElsewhere(db, 1);
    commitElsewhere(db, 2);
    ASSERT_FALSE(watched.expired());

    query.cancel();
    document.cancel();
    EXPECT_TRUE(watched.expired());
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 0);
}

// A listener that drops itself from its own callback hears nothing after, and the snapshots
// behind it are thrown away safely.
TEST_F(ListenerTeardownTest, AListenerMayDropItselfWhileSnapshotsAreQueued)
{
    Database db(std::make_shared<SqliteEngine>(file()));
    int heard = 0;
    auto subscription = std::make_unique<Subscription>();
    *subscription = db.collection("items").watch(
        [&](const QuerySnapshot &) {
            ++heard;
            subscription.reset();
        },
        {});
    commitElsewhere(db, 1);
    commitElsewhere(db, 2);
    ASSERT_TRUE(conformance::eventually([&] { return !subscription; }));
    run(db.document("items/a").set({{"n", qint64(3)}}));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
}

} // namespace
} // namespace zelvanor::docdb::sqlite
