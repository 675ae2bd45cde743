// A commit whose answer is lost (the service applies it, or not, then the call or the Write
// stream drops before it answers) is settled: reported as done when it landed, landed exactly
// once, and never sent again when a second copy could not be told from the first.
// The service here is a stand-in that keeps its documents in memory and drops one commit's
// answer when told to.
#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "tests/hosted/stand_in_service.h"
#include "tests/support/process_events_until.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
#include <grpcpp/grpcpp.h>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <exception>
#include <map>
#include <mutex>
#include <optional>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace zelvanor::docdb {
namespace {

namespace v1 = google::firestore::v1;

constexpr const char *kProject = "demo-lost-answer";

std::string documentName(const char *path)
{
    return std::string("projects/") + kProject + "/databases/(default)/documents/" + path;
}

// The first commits of an engine go as calls while its Write stream opens, unless it opens first.
enum class Route { Call, Stream, Either };
enum class Drop {
    AfterApplying,                     // the commit landed; its answer is lost
    BeforeApplying,                    // it never landed
    BeforeApplyingWhileAnotherCreates, // never landed, and another client takes its document
    AfterApplyingWhileAnotherSells,    // landed, then another till sold of the product
    NotButAnotherSellsFirst,           // answered, but another till's sale came just before
};

class AnswerDroppingService final : public v1::Firestore::Service
{
public:
    // The next commit carried by `route` loses its answer.
    void dropNext(Route route, Drop drop)
    {
        std::lock_guard lock(m_mutex);
        m_drop = {route, drop};
    }
    void store(const v1::Document &document)
    {
        std::lock_guard lock(m_mutex);
        m_documents[document.name()] = document;
    }
    std::optional<v1::Document> find(const std::string &name)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_documents.find(name);
        return it == m_documents.end() ? std::nullopt : std::optional(it->second);
    }
    int commitsBy(Route route)
    {
        std::lock_guard lock(m_mutex);
        return m_commits[int(route)];
    }
    bool dropped()
    {
        std::lock_guard lock(m_mutex);
        return !m_drop;
    }
    // Out of reach (every call refused as unavailable) from the dropped answer on, until up().
    void goDownWithTheDrop()
    {
        std::lock_guard lock(m_mutex);
        m_downWithDrop = true;
    }
    void goDown()
    {
        std::lock_guard lock(m_mutex);
        m_down = true;
    }
    void up()
    {
        std::lock_guard lock(m_mutex);
        m_down = false;
    }
    bool down()
    {
        std::lock_guard lock(m_mutex);
        return m_down;
    }

    grpc::Status Commit(grpc::ServerContext *, const v1::CommitRequest *request,
                        v1::CommitResponse *response) override
    {
        std::optional<grpc::Status> lost;
        const grpc::Status status = receive(Route::Call, request->writes(), lost);
        if (lost)
            return *lost;
        if (status.ok())
            response->mutable_commit_time()->set_seconds(1700000000);
        return status;
    }

    grpc::Status
    Write(grpc::ServerContext *,
          grpc::ServerReaderWriter<v1::WriteResponse, v1::WriteRequest> *stream) override
    {
        v1::WriteRequest request;
        if (!stream->Read(&request))
            return grpc::Status::OK;
        v1::WriteResponse opened;
        opened.set_stream_id("s");
        opened.set_stream_token("t0");
        stream->Write(opened);
        while (stream->Read(&request)) {
            std::optional<grpc::Status> lost;
            const grpc::Status status = receive(Route::Stream, request.writes(), lost);
            if (lost)
                return *lost;
            if (!status.ok())
                return status;
            v1::WriteResponse answer;
            answer.set_stream_token("t1");
            answer.mutable_commit_time()->set_seconds(1700000000);
            for (int i = 0; i < request.writes_size(); ++i)
                answer.add_write_results();
            stream->Write(answer);
        }
        return grpc::Status::OK;
    }

    grpc::Status
    BatchGetDocuments(grpc::ServerContext *, const v1::BatchGetDocumentsRequest *request,
                      grpc::ServerWriter<v1::BatchGetDocumentsResponse> *writer) override
    {
        if (down())
            return grpc::Status(grpc::StatusCode::UNAVAILABLE, "connection refused");
        for (const std::string &name : request->documents()) {
            v1::BatchGetDocumentsResponse response;
            if (auto found = find(name))
                *response.mutable_found() = *found;
            else
                response.set_missing(name);
            writer->Write(response);
        }
        return grpc::Status::OK;
    }

private:
    using Writes = google::protobuf::RepeatedPtrField<v1::Write>;

    grpc::Status receive(Route route, const Writes &writes, std::optional<grpc::Status> &lost)
    {
        std::lock_guard lock(m_mutex);
        if (m_down) {
            lost = grpc::Status(grpc::StatusCode::UNAVAILABLE, "connection refused");
            return *lost;
        }
        ++m_commits[int(route)];
        const bool drop = m_drop && (m_drop->first == route || m_drop->first == Route::Either);
        const Drop how = drop ? m_drop->second : Drop::AfterApplying;
        if (drop)
            m_drop.reset();
        if (drop && how == Drop::BeforeApplyingWhileAnotherCreates)
            takeCreatedDocuments(writes);
        if (drop && how == Drop::NotButAnotherSellsFirst) {
            sellOne();
            return apply(writes);
        }
        const bool applies =
            !drop || how == Drop::AfterApplying || how == Drop::AfterApplyingWhileAnotherSells;
        const grpc::Status status = applies ? apply(writes) : grpc::Status::OK;
        if (drop && how == Drop::AfterApplyingWhileAnotherSells)
            sellOne();
        if (drop)
            lost = grpc::Status(grpc::StatusCode::UNAVAILABLE, "Socket closed");
        if (drop && m_downWithDrop)
            m_down = true;
        return status;
    }

    // Another till's sale of one piece.
    void sellOne()
    {
        Writes sale;
        v1::Write *write = sale.Add();
        write->mutable_update()->set_name(documentName("shop/s/products/p1"));
        write->mutable_update_mask();
        auto *transform = write->add_update_transforms();
        transform->set_field_path("quantity");
        transform->mutable_increment()->set_integer_value(-1);
        apply(sale);
    }

    void takeCreatedDocuments(const Writes &writes)
    {
        for (const v1::Write &write : writes) {
            if (write.current_document().has_exists() && !write.current_document().exists()) {
                v1::Document other;
                other.set_name(write.update().name());
                (*other.mutable_fields())["total"].set_double_value(-1);
                m_documents[other.name()] = other;
            }
        }
    }

    // Whole or not at all, as the service does.
    grpc::Status apply(const Writes &writes)
    {
        std::map<std::string, v1::Document> next = m_documents;
        for (const v1::Write &write : writes) {
            const std::string name = write.has_update() ? write.update().name() : write.delete_();
            const bool exists = next.count(name) > 0;
            if (write.current_document().has_exists() &&
                write.current_document().exists() != exists)
                return exists ? grpc::Status(grpc::StatusCode::ALREADY_EXISTS,
                                             "Document already exists")
                              : grpc::Status(grpc::StatusCode::NOT_FOUND, "No document to update");
            if (write.current_document().has_update_time() &&
                (!exists || next[name].update_time().seconds() !=
                                write.current_document().update_time().seconds()))
                return grpc::Status(grpc::StatusCode::FAILED_PRECONDITION,
                                    "the stored version of the document has a later update time");
            if (!write.has_update()) {
                next.erase(name);
                continue;
            }
            v1::Document &document = next[name];
            document.set_name(name);
            document.mutable_update_time()->set_seconds(1700000000 + ++m_version);
            if (!write.has_update_mask())
                document.mutable_fields()->clear();
            for (const auto &[key, value] : write.update().fields())
                (*document.mutable_fields())[key] = value;
            for (const auto &transform : write.update_transforms()) {
                v1::Value &field = (*document.mutable_fields())[transform.field_path()];
                if (transform.has_increment())
                    field.set_integer_value(field.integer_value() +
                                            transform.increment().integer_value());
                else
                    field.mutable_timestamp_value()->set_seconds(1700000000);
            }
        }
        m_documents = std::move(next);
        return grpc::Status::OK;
    }

    std::mutex m_mutex;
    std::map<std::string, v1::Document> m_documents;
    qint64 m_version = 0;
    std::optional<std::pair<Route, Drop>> m_drop;
    int m_commits[2] = {0, 0};
    bool m_downWithDrop = false;
    bool m_down = false;
};

std::optional<ErrorCode> commitOutcome(WriteBatch batch)
{
    std::optional<ErrorCode> failure;
    QCoro::waitFor([](WriteBatch b, std::optional<ErrorCode> &f) -> QCoro::Task<void> {
        try {
            co_await b.commit();
        } catch (const DbError &error) {
            f = error.code();
        }
    }(std::move(batch), failure));
    return failure;
}

// The stand-in service with ten of one product in stock, and an engine on it.
struct StandIn
{
    // `cacheFolder`: the engine keeps its local cache there (and sends its commits from the
    // cache's queue).
    explicit StandIn(const QString &cacheFolder = QString())
    {
        server = testing::startStandIn(service, port);
        settings = testing::standInSettings(QString::fromLatin1(kProject), port);
        settings.cacheFolder = cacheFolder;
        startEngine();
        v1::Document product;
        product.set_name(documentName("shop/s/products/p1"));
        (*product.mutable_fields())["quantity"].set_integer_value(10);
        service.store(product);
    }
    ~StandIn()
    {
        db = Database();
        engine.reset();
        if (server)
            server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(5));
    }

    qint64 stock()
    {
        return service.find(documentName("shop/s/products/p1"))
            ->fields()
            .at("quantity")
            .integer_value();
    }
    int commits() { return service.commitsBy(Route::Call) + service.commitsBy(Route::Stream); }

    // The program started again: a new engine on the same cache.
    void startEngine()
    {
        db = Database();
        engine = std::make_shared<firestore::FirestoreEngine>(settings);
        db = Database(engine);
    }

    // Commits until one goes by the Write stream, which opens behind the first commit.
    bool openTheStream()
    {
        for (int i = 0; i < 20 && service.commitsBy(Route::Stream) == 0; ++i) {
            WriteBatch warmUp = db.batch();
            warmUp.set(db.document(QStringLiteral("warm/w%1").arg(i)), {{"n", qint64(i)}});
            if (commitOutcome(std::move(warmUp)))
                return false;
        }
        return service.commitsBy(Route::Stream) > 0;
    }

    WriteBatch sale()
    {
        WriteBatch batch = db.batch();
        batch
            .create(db.document("shop/s/invoices/inv1"), {{"total", 25.0},
                                                          {"items", Array{Map{{"qty", qint64(2)}}}},
                                                          {"createdAt", Value::serverTimestamp()}})
            .update(db.document("shop/s/products/p1"),
                    {{"quantity", Value::increment(qint64(-2))}});
        return batch;
    }

    AnswerDroppingService service;
    int port = 0;
    std::unique_ptr<grpc::Server> server;
    firestore::FirestoreSettings settings;
    std::shared_ptr<firestore::FirestoreEngine> engine;
    Database db;
};

TEST(FirestoreLostAnswer, ASaleWhoseAnswerIsLostIsDoneOnceOrRefusedAsItStands)
{
    struct Case
    {
        const char *what;
        Route route;
        Drop drop;
        std::optional<ErrorCode> reported;
        qint64 stock;
        double storedTotal;
    };
    const Case cases[] = {
        {"landed", Route::Either, Drop::AfterApplying, std::nullopt, 8, 25.0},
        {"landed, stream dropped", Route::Stream, Drop::AfterApplying, std::nullopt, 8, 25.0},
        {"not landed", Route::Either, Drop::BeforeApplying, std::nullopt, 8, 25.0},
        {"not landed, stream dropped", Route::Stream, Drop::BeforeApplying, std::nullopt, 8, 25.0},
        // The invoice's id taken by someone else meanwhile: the sale did not land and is refused.
        {"another's invoice in its place", Route::Either, Drop::BeforeApplyingWhileAnotherCreates,
         ErrorCode::AlreadyExists, 10, -1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StandIn standIn;
        ASSERT_TRUE(standIn.server);
        if (c.route == Route::Stream) {
            ASSERT_TRUE(standIn.openTheStream());
        }
        standIn.service.dropNext(c.route, c.drop);
        EXPECT_EQ(commitOutcome(standIn.sale()), c.reported);
        EXPECT_TRUE(standIn.service.dropped());
        EXPECT_EQ(standIn.stock(), c.stock);
        const auto invoice = standIn.service.find(documentName("shop/s/invoices/inv1"));
        ASSERT_TRUE(invoice);
        EXPECT_EQ(invoice->fields().at("total").double_value(), c.storedTotal);
    }
}

// A restock adds by increment and creates nothing: a copy could not be told from it, so it is
// never sent blindly; what is stored shows whether it landed.
TEST(FirestoreLostAnswer, ARestockWhoseAnswerIsLostIsLookedAtBeforeItIsSentAgain)
{
    struct Case
    {
        const char *what;
        Map fields;
        Drop drop;
        std::optional<ErrorCode> reported;
        int sent;
        qint64 stock;
    };
    const Map restock{{"quantity", Value::increment(qint64(5))}, {"price", 9.0}};
    const QList<Case> cases = {
        {"landed", restock, Drop::AfterApplying, std::nullopt, 1, 15},
        {"not landed", restock, Drop::BeforeApplying, std::nullopt, 2, 15},
        // Changed again before it could be looked at: whether it landed cannot be told.
        {"landed, then a sale", restock, Drop::AfterApplyingWhileAnotherSells,
         ErrorCode::Unavailable, 1, 14},
        {"a sale just before it", restock, Drop::NotButAnotherSellsFirst, std::nullopt, 2, 14},
        // Without an increment a second copy changes nothing: it is simply sent again.
        {"plain fields, landed", Map{{"price", 9.0}}, Drop::AfterApplying, std::nullopt, 2, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StandIn standIn;
        ASSERT_TRUE(standIn.server);
        standIn.service.dropNext(Route::Either, c.drop);
        WriteBatch batch = standIn.db.batch();
        batch.update(standIn.db.document("shop/s/products/p1"), c.fields);
        EXPECT_EQ(commitOutcome(std::move(batch)), c.reported);
        EXPECT_TRUE(standIn.service.dropped());
        EXPECT_EQ(standIn.commits(), c.sent);
        EXPECT_EQ(standIn.stock(), c.stock);
        const auto product = standIn.service.find(documentName("shop/s/products/p1"));
        EXPECT_EQ(product->fields().at("price").double_value(), 9.0);
    }
}

// Commits in the cache's queue that have not been settled yet.
int stillQueued(const QString &cacheFile)
{
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(cacheFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *select = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT count(*) FROM firestore_queue WHERE refused_code IS NULL",
                               -1, &select, nullptr) == SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW)
            count = sqlite3_column_int(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return count;
}

// With the local cache, commits go out from its queue, which sends a commit again after a lost
// answer and after the program was restarted: each still lands once, and what the cache shows
// afterwards is what the service holds.
TEST(FirestoreLostAnswer, AQueuedCommitWhoseAnswerIsLostLandsOnceAlsoAfterARestart)
{
    enum class Batch { Sale, Restock };
    struct Case
    {
        const char *what;
        Batch batch;
        Drop drop;
        bool restart; // the service out of reach from the lost answer until the program restarts
        int sent;
        qint64 stock;
        bool refused;
    };
    const Case cases[] = {
        // A copy of a sale is refused (its invoice exists) and recognised as the sale itself.
        {"sale landed", Batch::Sale, Drop::AfterApplying, false, 2, 8, false},
        {"sale landed, restarted", Batch::Sale, Drop::AfterApplying, true, 2, 8, false},
        {"sale not landed, restarted", Batch::Sale, Drop::BeforeApplying, true, 2, 8, false},
        {"another's invoice in its place", Batch::Sale, Drop::BeforeApplyingWhileAnotherCreates,
         false, 2, 10, true},
        // A restock goes out pinned to the version read before it; that version, kept in the
        // cache, shows after a restart whether it landed.
        {"restock landed", Batch::Restock, Drop::AfterApplying, false, 1, 15, false},
        {"restock landed, restarted", Batch::Restock, Drop::AfterApplying, true, 1, 15, false},
        {"restock not landed, restarted", Batch::Restock, Drop::BeforeApplying, true, 2, 15, false},
        {"restock landed, then a sale", Batch::Restock, Drop::AfterApplyingWhileAnotherSells, false,
         1, 14, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        StandIn standIn(folder.path());
        ASSERT_TRUE(standIn.server);
        standIn.service.dropNext(Route::Either, c.drop);
        if (c.restart)
            standIn.service.goDownWithTheDrop();
        const auto product = [&] { return standIn.db.document("shop/s/products/p1"); };
        // The till has seen the product, as its lists show it.
        EXPECT_TRUE(QCoro::waitFor(product().get()).exists);
        WriteBatch batch = standIn.db.batch();
        if (c.batch == Batch::Sale)
            batch = standIn.sale();
        else
            batch.update(product(), {{"quantity", Value::increment(qint64(5))}});
        // Stored in the queue: the caller goes on.
        EXPECT_EQ(commitOutcome(std::move(batch)), std::nullopt);
        const QString cacheFile = standIn.engine->cacheFile();
        if (c.restart) {
            standIn.startEngine();
            standIn.service.up();
            // The restarted program's first read starts its queue.
            EXPECT_TRUE(QCoro::waitFor(product().get()).exists);
        }
        EXPECT_TRUE(testing::processEventsUntil([&] { return stillQueued(cacheFile) == 0; }));
        EXPECT_EQ(standIn.commits(), c.sent);
        EXPECT_EQ(standIn.stock(), c.stock);
        const auto refused = QCoro::waitFor(standIn.engine->refusedCommits());
        EXPECT_EQ(refused.size(), c.refused ? 1 : 0);
        // What the cache shows, with the service out of reach again.
        standIn.service.goDown();
        const DocumentSnapshot cached = QCoro::waitFor(product().get());
        EXPECT_EQ(cached.field("quantity"), Value(c.stock));
    }
}

} // namespace
} // namespace zelvanor::docdb
