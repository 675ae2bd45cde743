// A Firestore emulator that goes away and comes back: listeners report the loss or carry on,
// and see writes made after the service returns; nothing hangs or crashes.
#include "tests/hosted/emulator_env.h"

#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/hosted/own_emulator.h"

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

using testing::OwnEmulator;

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
    // A write while the service is away is kept and shown at once; it does not hang or fail.
    testing::run(engine->commit({Write{Write::Type::Set, items.child("kept"), {{"n", Value(2)}}}}));
    EXPECT_TRUE(testing::processEventsUntil([&] { return snapshots.last().size() == 2; }, 5));
    ASSERT_TRUE(emulator.start());
    // Once the channel has reconnected, the kept write reaches the (restarted, empty) service
    // and what is written now reaches the listener.
    testing::run(engine->commit({Write{Write::Type::Set, items.child("after"), {{"n", Value(3)}}}}));
    auto owner = testing::makeOwnerEngine(own);
    const bool landed = testing::processEventsUntil([&] {
        try {
            return testing::run(owner->getDocument(items.child("kept"))).exists;
        } catch (const DbError &) {
            return false; // the restarted service not answering yet
        }
    }, 60);
    EXPECT_TRUE(landed);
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
