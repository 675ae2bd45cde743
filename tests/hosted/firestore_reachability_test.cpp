// Whether the service is out of reach is told by the connection, not by a slow answer: a
// service gone silent (its packets dropped, nothing refused) is found in seconds, and the sales
// made meanwhile are queued and land once when it answers again; a slow service on a live
// connection is waited for, never taken for offline.
#include "tests/hosted/emulator_env.h"
#include "tests/hosted/own_emulator.h"
#include "tests/hosted/stand_in_service.h"

#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "plugins/document_db/engines/firestore/value_codec.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
#include <grpcpp/grpcpp.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

namespace v1 = google::firestore::v1;
using firestore::FirestoreEngine;
using testing::OwnEmulator;

const Path kShop = Path::parse("stores/shop");
const Path kProduct = kShop.child("products").child("p0");

std::shared_ptr<FirestoreEngine> engineOn(const QString &host, const QString &cacheFolder)
{
    auto settings = testing::ownerSettings(testing::EmulatorEnv::fromEnvironment());
    settings.host = host;
    settings.cacheFolder = cacheFolder;
    return std::make_shared<FirestoreEngine>(settings);
}

// A sale as checkout writes it: the invoice under the id chosen here, and the stock taken.
QList<Write> sale(const QString &invoiceId, qint64 qty)
{
    return {Write{Write::Type::Create,
                  kShop.child("invoices").child(invoiceId),
                  {{"qty", Value(qty)}, {"createdAt", Value::serverTimestamp()}}},
            Write{Write::Type::Update, kProduct, {{"quantity", Value::increment(-qty)}}}};
}

// Packets to and from a port dropped on this network namespace's loopback (nft), as a network
// that goes silent does: connections are neither refused nor reset.
class PacketDrop
{
public:
    // Why nft cannot be used here; empty when it can.
    static QString unusable()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty())
            return QStringLiteral("nft is not installed (scripts/setup installs nftables)");
        QString error;
        if (!nft({"list", "tables"}, &error))
            return QStringLiteral("nft cannot be used here: ") + error;
        return QString();
    }

    explicit PacketDrop(quint16 port) : m_table(QStringLiteral("zelvanor_drop_%1").arg(port))
    {
        const QString drop = QStringLiteral("table inet %1 {\n"
                                            "  chain input {\n"
                                            "    type filter hook input priority -10;\n"
                                            "    tcp dport %2 drop\n"
                                            "    tcp sport %2 drop\n"
                                            "  }\n"
                                            "}\n")
                                 .arg(m_table)
                                 .arg(port);
        QString error;
        m_active = nft({"-f", "-"}, &error, drop.toUtf8());
        EXPECT_TRUE(m_active) << error.toStdString();
    }
    ~PacketDrop() { lift(); }

    void lift()
    {
        if (m_active)
            nft({"delete", "table", "inet", m_table});
        m_active = false;
    }

private:
    static bool nft(const QStringList &arguments, QString *error = nullptr,
                    const QByteArray &input = {})
    {
        QProcess process;
        process.start(QStringLiteral("nft"), arguments);
        if (!input.isEmpty())
            process.write(input);
        process.closeWriteChannel();
        const bool ran = process.waitForFinished(10000);
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return ran && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString m_table;
    bool m_active = false;
};

// Runs the task while the event loop turns; true when it ended within `seconds`.
bool endsWithin(QCoro::Task<void> task, int seconds, std::optional<DbError> &failure)
{
    struct Ending
    {
        bool done = false;
        std::optional<DbError> failure;
    };
    auto ending = std::make_shared<Ending>(); // the task may outlive a failed wait
    [](QCoro::Task<void> t, std::shared_ptr<Ending> e) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (const DbError &error) {
            e->failure = error;
        }
        e->done = true;
    }(std::move(task), ending);
    const bool ended = testing::processEventsUntil([&] { return ending->done; }, seconds);
    failure = ending->failure;
    return ended;
}

const DocumentSnapshot *invoiceIn(const QuerySnapshot &snapshot, const QString &id)
{
    for (const DocumentSnapshot &document : snapshot.documents) {
        if (document.id() == id)
            return &document;
    }
    return nullptr;
}

TEST(FirestoreReachability, SalesMadeWhileTheServiceIsSilentAreQueuedAndLandOnceWhenItIsBack)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    if (const QString why = PacketDrop::unusable(); !why.isEmpty()) {
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    OwnEmulator emulator;
    ASSERT_TRUE(emulator.start());
    auto server = engineOn(emulator.host(), QString()); // no cache: the service's own word
    testing::run(server->commit({Write{Write::Type::Set, kProduct, {{"quantity", Value(100)}}}}));
    QTemporaryDir cache;
    auto engine = engineOn(emulator.host(), cache.path());
    EXPECT_EQ(testing::run(engine->getDocument(kProduct)).data.value("quantity").integerValue(),
              100);
    QList<QuerySnapshot> invoices;
    Subscription quiet = engine->listenQuery(
        QuerySpec{kShop.child("invoices"), {}, {}, {}},
        [&](const QuerySnapshot &s) { invoices.append(s); }, {});
    ASSERT_TRUE(testing::processEventsUntil([&] { return !invoices.isEmpty(); }, 30));

    const quint16 port = quint16(emulator.host().section(QLatin1Char(':'), 1).toUInt());
    PacketDrop silence(port);
    QElapsedTimer silent;
    silent.start();
    // Found out of reach by a probe, well before the call's deadline (60 s) or the socket's
    // timeout for unanswered data (20 s) would end it.
    std::optional<DbError> failure;
    ASSERT_TRUE(endsWithin(engine->commit(sale("s1", 3)), 15, failure));
    EXPECT_FALSE(failure) << failure->what();
    // The quiet listener heard that its connection is gone: what it shows now is the cache's.
    ASSERT_TRUE(endsWithin(engine->commit(sale("s2", 4)), 15, failure));
    EXPECT_FALSE(failure) << failure->what();
    ASSERT_TRUE(invoiceIn(invoices.last(), "s1") && invoiceIn(invoices.last(), "s2"));
    EXPECT_TRUE(invoices.last().fromCache);
    // Reads and a new listener show the cache, with both sales applied.
    const DocumentSnapshot product = testing::run(engine->getDocument(kProduct));
    EXPECT_EQ(product.data.value("quantity").integerValue(), 93);
    EXPECT_TRUE(product.fromCache);
    std::optional<DocumentSnapshot> listened;
    Subscription fresh = engine->listenDocument(
        kProduct, [&](const DocumentSnapshot &s) { listened = s; }, {});
    ASSERT_TRUE(testing::processEventsUntil([&] { return listened.has_value(); }, 15));
    EXPECT_EQ(listened->data.value("quantity").integerValue(), 93);
    EXPECT_TRUE(listened->fromCache);

    // Long enough for the connection that carried the first sale to be given up, so that it
    // goes again on a new one once the service answers.
    testing::processEventsUntil([&] { return silent.elapsed() > 25000; }, 30);
    silence.lift();
    ASSERT_TRUE(testing::processEventsUntil(
        [&] {
            const DocumentSnapshot *s1 = invoiceIn(invoices.last(), "s1");
            const DocumentSnapshot *s2 = invoiceIn(invoices.last(), "s2");
            return s1 && s2 && s1->data.value("createdAt").isTimestamp() &&
                   s2->data.value("createdAt").isTimestamp();
        },
        120));
    const QuerySnapshot landed =
        testing::run(server->runQuery(QuerySpec{kShop.child("invoices"), {}, {}, {}}));
    EXPECT_EQ(landed.size(), 2);
    EXPECT_EQ(testing::run(server->getDocument(kProduct)).data.value("quantity").integerValue(),
              93);
    EXPECT_TRUE(testing::run(engine->refusedCommits()).isEmpty());
}

// A stand-in service that answers every read and commit, but only after a while, on a live
// connection (as a busy service does).
class SlowService final : public v1::Firestore::Service
{
public:
    static constexpr auto kDelay = std::chrono::seconds(9);

    void store(const std::string &name, qint64 quantity)
    {
        std::lock_guard lock(m_mutex);
        v1::Document &document = m_documents[name];
        document.set_name(name);
        (*document.mutable_fields())["quantity"].set_integer_value(quantity);
        document.mutable_update_time()->set_seconds(1700000000);
    }
    int answeredCommits()
    {
        std::lock_guard lock(m_mutex);
        return m_answeredCommits;
    }

    grpc::Status Commit(grpc::ServerContext *, const v1::CommitRequest *request,
                        v1::CommitResponse *response) override
    {
        std::this_thread::sleep_for(kDelay);
        std::lock_guard lock(m_mutex);
        for (const v1::Write &write : request->writes()) {
            if (write.has_update())
                m_documents[write.update().name()] = write.update();
        }
        ++m_answeredCommits;
        response->mutable_commit_time()->set_seconds(1700000001);
        return grpc::Status::OK;
    }

    grpc::Status BatchGetDocuments(grpc::ServerContext *,
                                   const v1::BatchGetDocumentsRequest *request,
                                   grpc::ServerWriter<v1::BatchGetDocumentsResponse> *writer) override
    {
        std::this_thread::sleep_for(kDelay);
        std::lock_guard lock(m_mutex);
        for (const std::string &name : request->documents()) {
            v1::BatchGetDocumentsResponse response;
            if (const auto it = m_documents.find(name); it != m_documents.end())
                *response.mutable_found() = it->second;
            else
                response.set_missing(name);
            writer->Write(response);
        }
        return grpc::Status::OK;
    }

    grpc::Status RunQuery(grpc::ServerContext *, const v1::RunQueryRequest *request,
                          grpc::ServerWriter<v1::RunQueryResponse> *writer) override
    {
        std::this_thread::sleep_for(kDelay);
        std::lock_guard lock(m_mutex);
        const std::string under = request->parent() + "/" +
                                  request->structured_query().from(0).collection_id() + "/";
        for (const auto &[name, document] : m_documents) {
            if (name.rfind(under, 0) != 0)
                continue;
            v1::RunQueryResponse response;
            *response.mutable_document() = document;
            writer->Write(response);
        }
        return grpc::Status::OK;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, v1::Document> m_documents;
    int m_answeredCommits = 0;
};

TEST(FirestoreReachability, ASlowServiceOnALiveConnectionIsWaitedForNotTakenForOffline)
{
    SlowService service;
    int port = 0;
    std::unique_ptr<grpc::Server> server = testing::startStandIn(service, port);
    ASSERT_TRUE(server);
    QTemporaryDir cache;
    firestore::FirestoreSettings settings =
        testing::standInSettings(QStringLiteral("demo-slow"), port);
    settings.cacheFolder = cache.path();
    auto engine = std::make_shared<FirestoreEngine>(settings);
    const firestore::ResourceNames names(settings.projectId, settings.databaseId);
    service.store(names.documentName(kProduct), 5);

    // Nothing of it is in the cache: only the service's answer has it.
    const DocumentSnapshot product = testing::run(engine->getDocument(kProduct));
    EXPECT_TRUE(product.exists);
    EXPECT_EQ(product.data.value("quantity").integerValue(), 5);
    EXPECT_FALSE(product.fromCache);

    const Path expense = kShop.child("expenses").child("e1");
    testing::run(engine->commit({Write{Write::Type::Set, expense, {{"amount", Value(2.5)}}}}));
    // Done on the service's answer, not as queued before it came.
    EXPECT_EQ(service.answeredCommits(), 1);
    const QuerySnapshot expenses =
        testing::run(engine->runQuery(QuerySpec{kShop.child("expenses"), {}, {}, {}}));
    EXPECT_FALSE(expenses.fromCache);
    ASSERT_EQ(expenses.size(), 1);
    EXPECT_EQ(expenses.documents.first().id(), "e1");

    engine.reset();
    server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(5));
}

} // namespace
} // namespace zelvanor::docdb
