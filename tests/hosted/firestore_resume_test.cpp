// A listener started again on the same cache, as after a restart of the program, resumes its
// target with the token the last run stored: the service sends only what changed since, and
// the listener shows the service's documents. The service is a stand-in that numbers its
// versions, answers a token with the changes after it, and counts the target's documents as
// the service does on a resume; where the counts differ the target is listened to again from
// the start. On the emulator too, a list started again on its cache ends as the service has it.
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/hosted/emulator_env.h"
#include "tests/hosted/own_emulator.h"
#include "tests/hosted/stand_in_service.h"
#include "tests/support/process_events_until.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
#include <grpcpp/grpcpp.h>

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

namespace v1 = google::firestore::v1;

constexpr const char *kProject = "demo-resume";
const Path kItems = Path::parse("resume/r/items");

class VersionedListenService final : public v1::Firestore::Service
{
public:
    struct Item
    {
        qint64 n = 0;
        int version = 0;
        bool deleted = false;
        bool hiddenFromFirstListen = false;
    };

    void put(const std::string &id, qint64 n, bool hiddenFromFirstListen = false)
    {
        std::lock_guard lock(m_mutex);
        m_items[id] = Item{n, ++m_version, false, hiddenFromFirstListen};
    }
    void remove(const std::string &id)
    {
        std::lock_guard lock(m_mutex);
        m_items[id].deleted = true;
        m_items[id].version = ++m_version;
    }
    // The resume token of each stream opened, and how many documents each was sent.
    std::vector<std::pair<std::string, int>> streams()
    {
        std::lock_guard lock(m_mutex);
        return m_streams;
    }

    grpc::Status
    Listen(grpc::ServerContext *context,
           grpc::ServerReaderWriter<v1::ListenResponse, v1::ListenRequest> *stream) override
    {
        v1::ListenRequest request;
        if (!stream->Read(&request))
            return grpc::Status::OK;
        const v1::Target &target = request.add_target();
        std::vector<v1::ListenResponse> answers = answer(target);
        for (const v1::ListenResponse &response : answers)
            stream->Write(response);
        while (!context->IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return grpc::Status::OK;
    }

private:
    std::vector<v1::ListenResponse> answer(const v1::Target &target)
    {
        std::lock_guard lock(m_mutex);
        const std::string &token = target.resume_token();
        const bool resuming = !token.empty();
        const int since = resuming ? std::stoi(token.substr(1)) : 0;
        const bool firstListen = m_streams.empty();
        std::vector<v1::ListenResponse> out;
        out.push_back(targetChange(v1::TargetChange::ADD, target.target_id()));
        int sent = 0;
        int count = 0;
        for (const auto &[id, item] : m_items) {
            if (!item.deleted)
                ++count;
            if (item.version <= since || (item.hiddenFromFirstListen && firstListen))
                continue;
            out.push_back(item.deleted ? deletion(id) : document(id, item, target.target_id()));
            ++sent;
        }
        if (resuming) {
            v1::ListenResponse filter;
            filter.mutable_filter()->set_target_id(target.target_id());
            filter.mutable_filter()->set_count(count);
            out.push_back(filter);
        }
        out.push_back(targetChange(v1::TargetChange::CURRENT, target.target_id()));
        out.push_back(targetChange(v1::TargetChange::NO_CHANGE, 0));
        m_streams.emplace_back(token, sent);
        return out;
    }

    v1::ListenResponse targetChange(v1::TargetChange::TargetChangeType type, int target) const
    {
        return testing::standInTargetChange(type, target, "v" + std::to_string(m_version),
                                            1700000000 + m_version);
    }
    static std::string name(const std::string &id)
    {
        return std::string("projects/") + kProject +
               "/databases/(default)/documents/resume/r/items/" + id;
    }
    static v1::ListenResponse document(const std::string &id, const Item &item, int target)
    {
        v1::ListenResponse response;
        v1::DocumentChange *change = response.mutable_document_change();
        change->add_target_ids(target);
        v1::Document *document = change->mutable_document();
        document->set_name(name(id));
        (*document->mutable_fields())["n"].set_integer_value(item.n);
        document->mutable_create_time()->set_seconds(1700000000);
        document->mutable_update_time()->set_seconds(1700000000 + item.version);
        return response;
    }
    static v1::ListenResponse deletion(const std::string &id)
    {
        v1::ListenResponse response;
        response.mutable_document_delete()->set_document(name(id));
        return response;
    }

    std::mutex m_mutex;
    std::map<std::string, Item> m_items;
    int m_version = 0;
    std::vector<std::pair<std::string, int>> m_streams;
};

// Runs a listener on a new engine with `settings` until it shows `expected` (id → n), from the
// service itself when `fromService`, and `alsoDone` holds.
bool showsOnANewEngine(
    const firestore::FirestoreSettings &settings, const std::map<QString, qint64> &expected,
    bool fromService, const std::function<bool()> &alsoDone = [] { return true; })
{
    firestore::FirestoreEngine engine(settings);
    std::map<QString, qint64> shown;
    bool serviceSent = false;
    Subscription subscription =
        engine.listenQuery(QuerySpec{kItems, {}, {}, {}},
                           [&](const QuerySnapshot &snapshot) {
                               shown.clear();
                               for (const DocumentSnapshot &document : snapshot.documents)
                                   shown[document.id()] = document.data.value("n").integerValue();
                               serviceSent = !snapshot.fromCache;
                           },
                           {});
    return testing::processEventsUntil(
        [&] { return shown == expected && (serviceSent || !fromService) && alsoDone(); }, 60);
}

class FirestoreResume : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = testing::startStandIn(m_service, m_port);
        ASSERT_TRUE(m_server);
        m_settings = testing::standInSettings(QString::fromLatin1(kProject), m_port);
        m_settings.cacheFolder = m_cache.path();
    }
    void TearDown() override
    {
        if (m_server)
            m_server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(5));
    }

    // The service has answered `streams` listen streams in all by then.
    bool listenUntil(const std::map<QString, qint64> &expected, size_t streams)
    {
        return showsOnANewEngine(m_settings, expected, false,
                                 [&] { return m_service.streams().size() >= streams; });
    }

    VersionedListenService m_service;
    int m_port = 0;
    std::unique_ptr<grpc::Server> m_server;
    QTemporaryDir m_cache;
    firestore::FirestoreSettings m_settings;
};

TEST_F(FirestoreResume, AListenerStartedAgainIsSentOnlyWhatChangedSince)
{
    m_service.put("a", 1);
    m_service.put("b", 2);
    m_service.put("c", 3); // v3
    ASSERT_TRUE(listenUntil({{"a", 1}, {"b", 2}, {"c", 3}}, 1));

    m_service.put("b", 20);
    m_service.remove("c");
    m_service.put("d", 4); // v6
    ASSERT_TRUE(listenUntil({{"a", 1}, {"b", 20}, {"d", 4}}, 2));
    // Nothing changed since: the third listener is sent nothing and shows the same.
    ASSERT_TRUE(listenUntil({{"a", 1}, {"b", 20}, {"d", 4}}, 3));

    const auto streams = m_service.streams();
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams[0], std::make_pair(std::string(), 3));
    EXPECT_EQ(streams[1], std::make_pair(std::string("v3"), 3)); // b, c's deletion, d
    EXPECT_EQ(streams[2], std::make_pair(std::string("v6"), 0));
}

TEST_F(FirestoreResume, ATargetTheServiceCountsDifferentlyIsListenedToFromTheStart)
{
    m_service.put("a", 1);
    m_service.put("hidden", 9, true); // left out of the first answer, as if the cache lost it
    ASSERT_TRUE(listenUntil({{"a", 1}}, 1));

    // Resumed, the service counts two documents where the cache holds one: listened to again.
    ASSERT_TRUE(listenUntil({{"a", 1}, {"hidden", 9}}, 3));
    const auto streams = m_service.streams();
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams[1].first, "v2");
    EXPECT_EQ(streams[2], std::make_pair(std::string(), 2));
}

// Changes another client made while the program was closed reach a list started again on the
// cache: a change, a deletion and a new document, and the list is the service's again.
TEST(FirestoreResumeOnTheEmulator, AListStartedAgainShowsWhatChangedWhileItWasClosed)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    testing::OwnEmulator emulator;
    ASSERT_TRUE(emulator.start());
    auto settings = testing::ownerSettings(env);
    settings.host = emulator.host();
    auto other = std::make_shared<firestore::FirestoreEngine>(settings); // no cache
    auto set = [&](const char *id, qint64 n) {
        testing::run(other->commit({Write{Write::Type::Set, kItems.child(id), {{"n", Value(n)}}}}));
    };
    for (const char *id : {"a", "b", "c"})
        set(id, 1);
    QTemporaryDir cache;
    settings.cacheFolder = cache.path();
    auto listen = [&](const std::map<QString, qint64> &expected) {
        return showsOnANewEngine(settings, expected, true);
    };
    ASSERT_TRUE(listen({{"a", 1}, {"b", 1}, {"c", 1}}));
    set("b", 2);
    testing::run(other->commit({Write{Write::Type::Delete, kItems.child("c"), {}}}));
    set("d", 1);
    EXPECT_TRUE(listen({{"a", 1}, {"b", 2}, {"d", 1}}));
    set("a", 3);
    EXPECT_TRUE(listen({{"a", 3}, {"b", 2}, {"d", 1}}));
}

} // namespace
} // namespace zelvanor::docdb
