// The Write stream that commits travel on: each commit gets its own answer or its own error,
// a broken or busy stream never loses or doubles a commit, and a change of user never sends a
// commit with the last user's rights.
#include "tests/hosted/emulator_env.h"

#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/firestore/firestore_client.h"
#include "plugins/document_db/engines/firestore/write_encoder.h"
#include "plugins/document_db/engines/firestore/write_stream.h"

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

using firestore::WriteStream;

// Each test talks to the emulator twice: through a bare gRPC stub that opens WriteStreams
// directly, and through engines made by the testing helpers. SetUp builds the channel and stub,
// and picks a collection name from autoId().
class WriteStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZELVANOR_REQUIRE_EMULATORS(m_env);
        m_channel = grpc::CreateChannel(m_env.firestoreHost.toStdString(),
                                        grpc::InsecureChannelCredentials());
        m_stub = firestore::v1::Firestore::NewStub(m_channel);
        // Every document the tests write sits under this per-test collection, so runCount and the
        // existence checks below see no documents left by other tests or earlier runs.
        m_collection = QStringLiteral("write-stream-") + autoId();
    }

    // The owner bearer token is passed twice, once among the call headers and once as open's own
    // argument. The resource-prefix header names the same default database that every encoded
    // write points into.
    std::shared_ptr<WriteStream> openStream()
    {
        const std::vector<std::pair<std::string, std::string>> headers{
            {"authorization", "Bearer owner"},
            {"google-cloud-resource-prefix", m_names.database()}};
        return WriteStream::open(*m_stub, headers, m_names.database(), "Bearer owner");
    }

    // Writes are encoded one by one, in order, through encodeWrite with the fixture's resource
    // names. A batch reaches the stream in the order the test wrote it.
    google::protobuf::RepeatedPtrField<firestore::v1::Write> writes(const QList<Write> &ours)
    {
        google::protobuf::RepeatedPtrField<firestore::v1::Write> out;
        for (const Write &write : ours)
            *out.Add() = firestore::encodeWrite(m_names, write);
        return out;
    }

    Path doc(const QString &id) const { return Path::parse(m_collection + '/' + id); }

    // Waits until the stream takes the commit (it opens, or finishes the last one), then for
    // the answer.
    WriteStream::Outcome commitOn(WriteStream &stream, const QList<Write> &ours)
    {
        const auto encoded = writes(ours);
        std::optional<QFuture<WriteStream::Outcome>> sent;
        // tryCommit returns an empty optional while the stream cannot take a commit. Assigning
        // inside the predicate keeps the future from the call that finally succeeded.
        EXPECT_TRUE(testing::processEventsUntil([&] { return (sent = stream.tryCommit(encoded)).has_value(); }));
        if (!sent)
            return {};
        EXPECT_TRUE(testing::processEventsUntil([&] { return sent->isFinished(); }));
        // If either wait timed out, the EXPECT has already recorded the failure, and a default
        // Outcome is returned instead of calling result() on a future that has not finished.
        return sent->isFinished() ? sent->result() : WriteStream::Outcome{};
    }

    testing::EmulatorEnv m_env = testing::EmulatorEnv::fromEnvironment();
    // m_env is declared above this member, so it is already built when m_names reads its
    // projectId. Members are initialized in declaration order, not in the order of the
    // constructor.
    firestore::ResourceNames m_names{m_env.projectId, QStringLiteral("(default)")};
    std::shared_ptr<grpc::Channel> m_channel;
    std::unique_ptr<firestore::v1::Firestore::Stub> m_stub;
    QString m_collection;
};

TEST_F(WriteStreamTest, CommitsInARowEachGetTheirAnswerAndOneAtATimeIsCarried)
{
    auto stream = openStream();
    for (int round = 0; round < 5; ++round) {
        // Every round sets a and b to the round number. After rounds 0 to 4, a must hold 4
        // (checked below), which shows that each round's commit landed.
        const auto outcome = commitOn(*stream, {Write{Write::Type::Set, doc("a"), {{"n", Value(qint64(round))}}},
                                                Write{Write::Type::Set, doc("b"), {{"n", Value(qint64(round))}}}});
        ASSERT_TRUE(outcome.status.ok()) << outcome.status.error_message();
        EXPECT_TRUE(outcome.sent);
        EXPECT_EQ(outcome.response.write_results_size(), 2);
        EXPECT_TRUE(outcome.response.has_commit_time());
    }
    // A second commit while one is on its way is refused, not queued behind it.
    const auto first = writes({Write{Write::Type::Set, doc("c"), {{"n", Value(qint64(1))}}}});
    std::optional<QFuture<WriteStream::Outcome>> carried;
    // Once this call returns a future, commit c is in flight, and the stream must refuse anything
    // else until it is answered.
    ASSERT_TRUE(testing::processEventsUntil([&] { return (carried = stream->tryCommit(first)).has_value(); }));
    // An empty optional is the refusal. d is never written, which the read at the end confirms.
    EXPECT_FALSE(stream->tryCommit(writes({Write{Write::Type::Set, doc("d"), {{"n", Value(qint64(1))}}}})));
    ASSERT_TRUE(testing::processEventsUntil([&] { return carried->isFinished(); }));
    EXPECT_TRUE(carried->result().status.ok());

    auto engine = testing::makeOwnerEngine(m_env);
    const auto a = testing::run(engine->getDocument(doc("a")));
    EXPECT_EQ(a.data.value("n"), Value(qint64(4)));
    EXPECT_TRUE(testing::run(engine->getDocument(doc("c"))).exists);
    EXPECT_FALSE(testing::run(engine->getDocument(doc("d"))).exists);
}

TEST_F(WriteStreamTest, AFailedCommitGetsItsOwnErrorAndEndsTheStream)
{
    auto stream = openStream();
    // A first good commit makes the stream open and known to work before the failing batch goes
    // through it.
    ASSERT_TRUE(commitOn(*stream, {Write{Write::Type::Set, doc("ok"), {{"n", Value(qint64(1))}}}}).status.ok());
    // An update of a missing document, in one batch with a set that must not land either.
    const auto outcome = commitOn(*stream, {Write{Write::Type::Set, doc("with-bad"), {{"n", Value(qint64(1))}}},
                                            Write{Write::Type::Update, doc("missing"), {{"n", Value(qint64(1))}}}});
    // The whole batch gets the update's NOT_FOUND as its own outcome, not a generic stream
    // failure.
    EXPECT_EQ(outcome.status.error_code(), grpc::StatusCode::NOT_FOUND) << outcome.status.error_message();
    EXPECT_TRUE(outcome.sent);
    // After a failed commit the stream stops being alive, and tryCommit on it refuses from then
    // on.
    ASSERT_TRUE(testing::processEventsUntil([&] { return !stream->alive(); }));
    EXPECT_FALSE(stream->tryCommit(writes({Write{Write::Type::Set, doc("late"), {{"n", Value(qint64(1))}}}})));

    auto engine = testing::makeOwnerEngine(m_env);
    // The set in the failed batch must not exist: the batch landed as a whole or not at all.
    EXPECT_FALSE(testing::run(engine->getDocument(doc("with-bad"))).exists);
    EXPECT_FALSE(testing::run(engine->getDocument(doc("late"))).exists);
}

TEST_F(WriteStreamTest, ACancelledStreamReportsTheCommitItCarriedAsUnavailable)
{
    auto stream = openStream();
    ASSERT_TRUE(commitOn(*stream, {Write{Write::Type::Set, doc("ok"), {{"n", Value(qint64(1))}}}}).status.ok());
    const auto encoded = writes({Write{Write::Type::Set, doc("cut"), {{"n", Value(qint64(1))}}}});
    std::optional<QFuture<WriteStream::Outcome>> sent;
    ASSERT_TRUE(testing::processEventsUntil([&] { return (sent = stream->tryCommit(encoded)).has_value(); }));
    // The cancel races the answer to the commit just taken. Both orders are allowed, but the
    // future must finish either way.
    stream->cancel();
    ASSERT_TRUE(testing::processEventsUntil([&] { return sent->isFinished(); }));
    // Either the answer beat the cancel, or the commit failed; it never hangs.
    const auto outcome = sent->result();
    if (!outcome.status.ok()) {
        // errorFromStatus maps the gRPC status to the engine's error codes. A commit cut off by
        // the cancel must come out as Unavailable.
        EXPECT_EQ(firestore::errorFromStatus(outcome.status).code(), ErrorCode::Unavailable);
    }
    EXPECT_TRUE(testing::processEventsUntil([&] { return !stream->alive(); }));
}

// Through the engine: commits in a row and at once, failing or not, land exactly once each.
QCoro::Task<void> incrementAndMark(std::shared_ptr<DatabaseEngine> engine, Path counter, Path mark)
{
    // The counter uses an increment of 1, so after every test its value equals the number of these
    // commits that landed. The mark document gives each commit one more document to count.
    QList<Write> writes{Write{Write::Type::Set, counter, {{"n", Value::increment(qint64(1))}}, true},
                        Write{Write::Type::Set, mark, {{"done", Value(true)}}}};
    co_await engine->commit(std::move(writes));
}

QCoro::Task<void> updateMissing(std::shared_ptr<DatabaseEngine> engine, Path missing)
{
    QList<Write> writes{Write{Write::Type::Update, missing, {{"n", Value(qint64(1))}}}};
    co_await engine->commit(std::move(writes));
}

// Sequentially, rounds 0, 3, 6 and 9 each add a failing update, so four failures are interleaved
// with ten good commits. In the concurrent part, index 2 fails and five succeed. That makes
// expected = 15 increments, and the collection holds 15 marks plus the counter, so 16 documents.
TEST_F(WriteStreamTest, EngineCommitsLandExactlyOnceWhateverFailsBesideThem)
{
    auto engine = testing::makeOwnerEngine(m_env);
    const Path counter = doc("counter");
    int expected = 0;
    for (int round = 0; round < 10; ++round) {
        testing::run(incrementAndMark(engine, counter, doc(QStringLiteral("seq-%1").arg(round))));
        ++expected;
        if (round % 3 == 0) {
            try {
                // missing is never created anywhere in this test, so every update of it must fail
                // with NotFound.
                testing::run(updateMissing(engine, doc("missing")));
                ADD_FAILURE() << "an update of a missing document went through";
            } catch (const DbError &error) {
                EXPECT_EQ(error.code(), ErrorCode::NotFound) << error.what();
            }
        }
    }
    // Several at once, a failing one among them: the stream carries one, calls the others.
    std::vector<QCoro::Task<void>> tasks;
    // QCoro tasks start running when they are created, so all six commits are under way before the
    // loop below waits on any of them.
    for (int i = 0; i < 6; ++i)
        tasks.push_back(i == 2 ? updateMissing(engine, doc("missing"))
                               : incrementAndMark(engine, counter, doc(QStringLiteral("at-once-%1").arg(i))));
    int failures = 0;
    for (auto &task : tasks) {
        try {
            testing::run(std::move(task));
            ++expected;
        } catch (const DbError &error) {
            EXPECT_EQ(error.code(), ErrorCode::NotFound) << error.what();
            ++failures;
        }
    }
    // Only the update at index 2 may fail. A good commit failing next to it would raise this count
    // and lower expected.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(testing::run(engine->getDocument(counter)).data.value("n"), Value(qint64(expected)));
    // The count is one more than expected because the counter document sits in the same collection
    // as the marks.
    EXPECT_EQ(testing::run(engine->runCount(QuerySpec{Path::parse(m_collection), {}, {}, {}})),
              qint64(expected + 1));
}

TEST_F(WriteStreamTest, CommitsCarryTheRightsOfWhoeverIsSignedInNow)
{
    // "owner" passes every rule; nobody signed in may not touch an administrator's document.
    QString token = QStringLiteral("owner");
    // The token source captures token by reference. Each commit reads whatever the variable holds
    // at that moment, so clear() below acts as signing out.
    auto engine = testing::makeUserEngine(m_env, [&token] { return token; });
    const Path secret = Path::parse(QStringLiteral("adminSecrets/") + autoId());
    const auto write = [&](qint64 n) {
        testing::run(engine->commit({Write{Write::Type::Set, secret, {{"n", Value(n)}}}}));
    };
    for (qint64 n = 0; n < 5; ++n)
        write(n);
    // An empty token means nobody is signed in. Commits 5 to 7 must each be refused with
    // PermissionDenied, not sent with the rights the stream had before.
    token.clear();
    for (qint64 n = 5; n < 8; ++n) {
        try {
            write(n);
            ADD_FAILURE() << "a signed-out commit went through with the last user's rights";
        } catch (const DbError &error) {
            EXPECT_EQ(error.code(), ErrorCode::PermissionDenied) << error.what();
        }
    }
    // Signing back in must let commits through again. The final read shows that write 8 landed
    // after the refusals.
    token = QStringLiteral("owner");
    write(8);
    EXPECT_EQ(testing::run(engine->getDocument(secret)).data.value("n"), Value(qint64(8)));
}

} // namespace
} // namespace zelvanor::docdb
