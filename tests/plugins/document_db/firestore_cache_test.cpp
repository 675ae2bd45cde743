// The hosted engine's cache file on its own: what it shows while commits wait for the service,
// and what the service's answers and refusals make of it.
#include "plugins/document_db/engines/firestore/local_cache.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvanor::docdb::firestore {
namespace {

const Path kProduct = Path::parse("stores/s/products/p");
const Path kInvoice = Path::parse("stores/s/invoices/i");

template<typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

DocumentSnapshot server(const Path &path, Map data, qint64 seconds)
{
    return DocumentSnapshot{path, true, std::move(data), Timestamp{seconds, 0}};
}

Map shown(LocalCache &cache, const Path &path)
{
    const DocumentSnapshot document = wait(cache.view().getDocument(path));
    return document.exists ? document.data : Map{{"missing", Value(true)}};
}

QList<Write> sale(qint64 qty)
{
    return {Write{Write::Type::Set,
                  kInvoice,
                  {{"qty", Value(qty)}, {"createdAt", Value::serverTimestamp()}}},
            Write{Write::Type::Update, kProduct, {{"quantity", Value::increment(-qty)}}}};
}

class FirestoreCache : public ::testing::Test
{
protected:
    QString file() const { return m_folder.filePath("cache.sqlite"); }
    QTemporaryDir m_folder;
};

TEST_F(FirestoreCache, QueuedCommitsShowAtOnceAndSurviveReopening)
{
    {
        LocalCache cache(file(), "project/user");
        wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(10)}}, 100)}}));
        wait(cache.enqueue(sale(3)));
        const QList<Write> every{
            Write{Write::Type::Set,
                  Path::parse("stores/s/expenses/e"),
                  {{"tags", Value::arrayUnion({Value("a")})},
                   {"old", Value::arrayRemove({Value(1)})},
                   {"n", Value::increment(1.5)},
                   {"m", Value(Map{{"at", Value::serverTimestamp()}})}},
                  true},
            Write{Write::Type::Update, kProduct, {{"gone", Value::deleteField()}}},
            Write{Write::Type::Create, Path::parse("stores/s/invoices/j"), {{"qty", Value(1)}}},
            Write{Write::Type::CreateOrUpdate,
                  Path::parse("stores/s/customers/c"),
                  {{"debt", Value(5.0)}},
                  false,
                  {{"debt", Value::increment(5.0)}}}};
        wait(cache.enqueue(every));
        EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(7));
        // Not in the cache: shown as created until the service says otherwise.
        EXPECT_EQ(shown(cache, Path::parse("stores/s/customers/c")).value("debt"), Value(5.0));
        // The service's time is not known yet: no value, not a guess.
        EXPECT_TRUE(shown(cache, kInvoice).value("createdAt").isNull());
    }
    LocalCache reopened(file(), "project/user");
    EXPECT_TRUE(reopened.setAsideReason().isEmpty());
    EXPECT_EQ(shown(reopened, kProduct).value("quantity"), Value(7));
    const std::optional<QueuedCommit> first = wait(reopened.nextToSend());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->writes.size(), 2);
    const Value decrement = first->writes[1].data.value("quantity");
    ASSERT_TRUE(decrement.isIntegerIncrement());
    EXPECT_EQ(decrement.integerValue(), -3);
    wait(reopened.acknowledge(first->seq, Timestamp{200, 0}));
    const std::optional<QueuedCommit> second = wait(reopened.nextToSend());
    ASSERT_TRUE(second);
    const Map data = second->writes[0].data;
    // Every kind of sentinel comes back as it was queued, operands included.
    ASSERT_EQ(data.value("tags").kind(), Value::Kind::ArrayUnion);
    EXPECT_EQ(data.value("tags").arrayValue(), Array({Value("a")}));
    ASSERT_EQ(data.value("old").kind(), Value::Kind::ArrayRemove);
    EXPECT_EQ(data.value("old").arrayValue(), Array({Value(1)}));
    ASSERT_TRUE(data.value("n").kind() == Value::Kind::Increment &&
                !data.value("n").isIntegerIncrement());
    EXPECT_EQ(data.value("n").doubleValue(), 1.5);
    EXPECT_EQ(data.value("m").mapValue().value("at").kind(), Value::Kind::ServerTimestamp);
    EXPECT_TRUE(second->writes[0].merge);
    EXPECT_EQ(second->writes[1].type, Write::Type::Update);
    EXPECT_EQ(second->writes[1].data.value("gone").kind(), Value::Kind::Delete);
    EXPECT_EQ(second->writes[2].type, Write::Type::Create);
    ASSERT_EQ(second->writes[3].type, Write::Type::CreateOrUpdate);
    EXPECT_EQ(second->writes[3].data, Map({{"debt", Value(5.0)}}));
    const Value raise = second->writes[3].ifExists.value("debt");
    ASSERT_TRUE(raise.kind() == Value::Kind::Increment && !raise.isIntegerIncrement());
    EXPECT_EQ(raise.doubleValue(), 5.0);
}

// A restock whose answer was lost is found landed by reading: what it kept before going out
// is there after a restart, and the document read back is shown as it is, the restock not
// added to it a second time.
TEST_F(FirestoreCache, CommitFoundLandedByReadingShowsTheReadBackDocument)
{
    const QList<Write> restock{
        Write{Write::Type::Update, kProduct, {{"quantity", Value::increment(qint64(5))}}}};
    {
        LocalCache cache(file(), "project/user");
        wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(10)}}, 100)}}));
        wait(cache.enqueue(restock));
        const std::optional<QueuedCommit> sent = wait(cache.nextToSend());
        ASSERT_TRUE(sent);
        EXPECT_FALSE(sent->fromEarlierRun);
        EXPECT_TRUE(sent->sendGuard.isEmpty());
        wait(cache.keepSendGuard(sent->seq, QByteArray("versions read")));
    }
    LocalCache cache(file(), "project/user");
    // The restarted program's listener hears of the landed restock first.
    wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(15)}}, 160)}}));
    const std::optional<QueuedCommit> again = wait(cache.nextToSend());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->fromEarlierRun);
    EXPECT_EQ(again->sendGuard, QByteArray("versions read"));
    wait(cache.acknowledgeAsRead(again->seq, {{server(kProduct, {{"quantity", Value(15)}}, 160)}}));
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(15));
    EXPECT_FALSE(wait(cache.nextToSend()));
}

TEST_F(FirestoreCache, ServiceAnswersReplaceTheEstimate)
{
    LocalCache cache(file(), "project/user");
    wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(10)}}, 100)}}));
    wait(cache.enqueue(sale(3)));
    // Another device sold meanwhile: its figure, with this client's sale still on top.
    wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(8)}}, 150)}}));
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(5));
    // A late answer from before that is no news.
    wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(10)}}, 100)}}));
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(5));

    const std::optional<QueuedCommit> sent = wait(cache.nextToSend());
    ASSERT_TRUE(sent);
    wait(cache.acknowledge(sent->seq, Timestamp{160, 0}));
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(5));
    EXPECT_EQ(shown(cache, kInvoice).value("createdAt"), Value(Timestamp{160, 0}));
    // The service's own document, which holds the sale, is taken as it is: not counted twice.
    wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(5)}}, 160)}}));
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(5));
}

TEST_F(FirestoreCache, AnswerThatAlreadyHoldsTheCommitOnItsWayIsNotCountedTwice)
{
    LocalCache cache(file(), "project/user");
    wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(10)}}, 100)}}));
    wait(cache.enqueue(sale(3)));
    const std::optional<QueuedCommit> sent = wait(cache.nextToSend());
    ASSERT_TRUE(sent);
    // The listener hears of the commit before the commit's answer comes.
    wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(7)}}, 160)}}));
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(7));
    wait(cache.acknowledge(sent->seq, Timestamp{160, 0}));
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(7));
}

TEST_F(FirestoreCache, RefusedCommitIsRolledBackAndKept)
{
    LocalCache cache(file(), "project/user");
    wait(cache.storeRemote({{server(kProduct, {{"quantity", Value(10)}}, 100)}}));
    wait(cache.enqueue(sale(3)));
    wait(cache.enqueue(sale(1)));
    const std::optional<QueuedCommit> first = wait(cache.nextToSend());
    ASSERT_TRUE(first);
    wait(cache.refuse(first->seq, DbError(ErrorCode::NotFound, "no product"), true));
    // The later sale still shows, on the service's figure.
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(9));
    const QList<RefusedCommit> refused = wait(cache.refusedCommits());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].code, "not-found");
    EXPECT_EQ(refused[0].message, "no product");
    ASSERT_EQ(refused[0].writes.size(), 2);
    EXPECT_EQ(refused[0].writes[0].document, kInvoice);
    const std::optional<QueuedCommit> next = wait(cache.nextToSend());
    ASSERT_TRUE(next);
    EXPECT_NE(next->seq, first->seq);
    wait(cache.refuse(next->seq, DbError(ErrorCode::PermissionDenied, "rules"), false));
    EXPECT_EQ(shown(cache, kProduct).value("quantity"), Value(10));
    EXPECT_TRUE(shown(cache, kInvoice).value("missing").isBoolean());
    EXPECT_EQ(wait(cache.refusedCommits()).size(), 1); // its caller had the error: not kept
}

// What a listener started again picks up from: the token of the service's last result that
// was stored, and its documents as the service held them: the cache's result with this
// client's queued documents as the service had them (a new one left out). Nothing for a
// target the service never brought anywhere.
TEST_F(FirestoreCache, AListenTargetResumesFromWhatTheServiceLastSentIt)
{
    const QuerySpec products{Path::parse("stores/s/products"), {}, {}, {}};
    const QByteArray target("query products");
    const Path p2 = Path::parse("stores/s/products/p2");
    const Path p3 = Path::parse("stores/s/products/p3");
    {
        LocalCache cache(file(), "project/user");
        RemoteDocuments whole{{server(kProduct, {{"quantity", Value(10)}}, 100),
                               server(p2, {{"quantity", Value(5)}}, 100)},
                              products,
                              target,
                              target,
                              "token-1"};
        wait(cache.storeRemote(whole));
        wait(cache.storeRemote(
            {{server(p2, {{"quantity", Value(6)}}, 110)}, std::nullopt, {}, target, "token-2"}));
        wait(cache.enqueue(
            {Write{Write::Type::Update, kProduct, {{"quantity", Value::increment(qint64(-3))}}},
             Write{Write::Type::Set, p3, {{"quantity", Value(2)}}},
             Write{Write::Type::Set, kInvoice, {{"qty", Value(3)}}}}));
        EXPECT_FALSE(wait(cache.resumePoint("query never sent", products.collection, {})));
    }
    LocalCache reopened(file(), "project/user");
    const std::optional<ResumePoint> point =
        wait(reopened.resumePoint(target, products.collection, {}));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->resumeToken, "token-2");
    EXPECT_EQ(point->queuedAsTheServiceHeld.size(), 2); // the invoice is another collection's
    const QuerySnapshot shown = wait(reopened.view().runQuery(products));
    ASSERT_EQ(shown.size(), 3);
    QMap<QString, Map> resumed;
    for (const DocumentSnapshot &document : documentsAtResume(shown.documents, *point))
        resumed.insert(document.id(), document.data);
    EXPECT_EQ(resumed.keys(), QStringList({"p", "p2"}));
    EXPECT_EQ(resumed.value("p").value("quantity"), Value(10)); // the service's, not 7
    EXPECT_EQ(resumed.value("p2").value("quantity"), Value(6));
}

} // namespace
} // namespace zelvanor::docdb::firestore
