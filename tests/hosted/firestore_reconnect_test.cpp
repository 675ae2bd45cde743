// A Firestore emulator that goes away and comes back: listeners report the loss or carry on,
// and see writes made after the service returns; nothing hangs or crashes.
#include "tests/hosted/emulator_env.h"

#include "plugins/document_db/engines/firestore/firestore_engine.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

// An emulator of this test's own, so that stopping it disturbs no other test.
class OwnEmulator
{
public:
    OwnEmulator()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }
    ~OwnEmulator() { stop(); }

    bool start()
    {
        m_process.setProgram(QStringLiteral("java"));
        m_process.setArguments(
            {QStringLiteral("-cp"), qEnvironmentVariable("ZELVANOR_FIRESTORE_EMULATOR_JAR"),
             QStringLiteral("com.google.cloud.datastore.emulator.firestore.CloudFirestore"),
             QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=%1").arg(m_port),
             QStringLiteral("--project_id=%1").arg(qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT"))});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start();
        return testing::processEventsUntil([&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(200);
        }, 60);
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

TEST(FirestoreReconnect, ListenersSurviveTheServiceGoingAwayAndComingBack)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    OwnEmulator emulator;
    ASSERT_TRUE(emulator.start());

    testing::EmulatorEnv own = env;
    own.firestoreHost = emulator.host();
    auto engine = testing::makeOwnerEngine(own);
    const Path items = Path::parse("reconnect/r/items");
    QList<QuerySnapshot> snapshots;
    QList<DbError> errors;
    auto subscription = engine->listenQuery(
        QuerySpec{items, {}, {}, {}}, [&](const QuerySnapshot &s) { snapshots.append(s); },
        [&](const DbError &e) { errors.append(e); });
    ASSERT_TRUE(testing::processEventsUntil([&] { return !snapshots.isEmpty(); }));
    testing::run(engine->commit({Write{Write::Type::Set, items.child("before"), {{"n", Value(1)}}}}));
    ASSERT_TRUE(testing::processEventsUntil([&] { return snapshots.last().size() == 1; }));

    emulator.stop();
    // A write while the service is away fails; it does not hang.
    EXPECT_THROW(testing::run(engine->commit(
                     {Write{Write::Type::Set, items.child("lost"), {{"n", Value(2)}}}})),
                 DbError);
    ASSERT_TRUE(emulator.start());
    // Calls fail fast until the channel has reconnected; then writes go through again, and
    // what is written now (the restarted emulator starts empty) reaches the listener.
    const bool writable = testing::processEventsUntil([&] {
        try {
            testing::run(engine->commit(
                {Write{Write::Type::Set, items.child("after"), {{"n", Value(3)}}}}));
            return true;
        } catch (const DbError &error) {
            EXPECT_EQ(error.code(), ErrorCode::Unavailable) << error.what();
            return false;
        }
    }, 60);
    ASSERT_TRUE(writable);
    const bool resumed = testing::processEventsUntil([&] {
        for (const auto &doc : snapshots.last().documents) {
            if (doc.id() == QLatin1String("after"))
                return true;
        }
        return false;
    }, 60);
    EXPECT_TRUE(resumed || !errors.isEmpty());
    EXPECT_TRUE(resumed) << "the listener reported " << errors.size() << " errors and stopped";
    for (const DbError &error : errors)
        EXPECT_EQ(error.code(), ErrorCode::Unavailable) << error.what();
}

} // namespace
} // namespace zelvanor::docdb
