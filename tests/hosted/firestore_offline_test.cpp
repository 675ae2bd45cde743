// The hosted engine with its local cache while the service is out of reach: sales go on and
// show at once, survive the program being killed, and land once when the service is back; a
// sale the service refuses meanwhile is rolled back and kept; an unusable cache file is set
// aside, never overwritten.
#include "tests/hosted/emulator_env.h"
#include "tests/hosted/own_emulator.h"

#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "plugins/document_db/engines/firestore/local_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace zelvanor::docdb {
namespace {

using firestore::FirestoreEngine;
using testing::OwnEmulator;

// Every document these tests write or read lies under this store.
const Path kShop = Path::parse("stores/shop");

// Engine with owner settings, pointed at `host`. An empty `cacheFolder` gives an engine without a
// local cache, which answers only from the service.
std::shared_ptr<FirestoreEngine> engineOn(const QString &host, const QString &cacheFolder)
{
    auto settings = testing::ownerSettings(testing::EmulatorEnv::fromEnvironment());
    settings.host = host;
    settings.cacheFolder = cacheFolder;
    return std::make_shared<FirestoreEngine>(settings);
}

// Whole-document set of a product with its stock. createdAt is filled in by the service.
Write setProduct(const QString &id, qint64 quantity)
{
    return Write{Write::Type::Set,
                 kShop.child("products").child(id),
                 {{"name", Value(id)},
                  {"quantity", Value(quantity)},
                  {"createdAt", Value::serverTimestamp()}}};
}

// A sale as the store service writes it: the invoice and the decrement of its product.
QList<Write> sale(const QString &invoiceId, const QString &productId, qint64 qty)
{
    // The invoice set and the product decrement go in one commit. If the product is gone, the
    // update part fails as NOT_FOUND, and the refused-sale test relies on that.
    return {Write{Write::Type::Set,
                  kShop.child("invoices").child(invoiceId),
                  {{"productId", Value(productId)}, {"createdAt", Value::serverTimestamp()}}},
            Write{Write::Type::Update,
                  kShop.child("products").child(productId),
                  {{"quantity", Value::increment(-qty)}}}};
}

// One step of the child program; returns its line of counts.
QString runChild(const QStringList &arguments, QProcess *keep = nullptr, int seconds = 90)
{
    // The child runs in `keep` when given, so the caller can kill it while it still runs.
    // Otherwise it runs in this local process.
    QProcess local;
    QProcess &child = keep ? *keep : local;
    child.setProgram(QStringLiteral(ZELVANOR_OFFLINE_CHILD));
    child.setArguments(arguments);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    QString line;
    // Pumps events while waiting up to 50 ms at a time for output, until a whole line arrives or
    // the child exits. After `seconds` it gives up with whatever part of a line it has.
    testing::processEventsUntil(
        [&] {
            child.waitForReadyRead(50);
            line += QString::fromUtf8(child.readAll());
            return line.contains(QLatin1Char('\n')) || child.state() == QProcess::NotRunning;
        },
        seconds);
    // Only a local child is waited for, because it must not be destroyed running. A kept child is
    // left running for the caller.
    if (!keep)
        child.waitForFinished(20000);
    // Drops the trailing newline so the result compares with strings such as "warm 0 0".
    return line.trimmed();
}

// The whole collection, with no filter or order, as `server` answers it.
QList<DocumentSnapshot> serverDocuments(DatabaseEngine &server, const QString &collection)
{
    return testing::run(server.runQuery(QuerySpec{kShop.child(collection), {}, {}, {}})).documents;
}

TEST(FirestoreOffline, SalesMadeOfflineSurviveAKillAndLandOnceWhenTheServiceIsBack)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    // An emulator of its own, so this test can pause, resume or stop it.
    OwnEmulator emulator;
    ASSERT_TRUE(emulator.start());
    auto server = engineOn(emulator.host(), QString()); // no cache: the service's own word
    // Three products, p0 to p2, each with 1000 in stock.
    for (int i = 0; i < 3; ++i)
        testing::run(server->commit({setProduct(QStringLiteral("p%1").arg(i), 1000)}));
    QTemporaryDir cache;
    // Each child step gets the emulator host, the shared cache folder and the store name, then its
    // step and count.
    const QStringList base{emulator.host(), cache.path(), QStringLiteral("shop")};

    EXPECT_EQ(runChild(base + QStringList{"warm"}), "warm 0 0");
    // From here the service does not answer, so the sales below can only be queued in the cache.
    emulator.pause();
    QProcess seller;
    // Every sale shows at once in the seller's list, none with a time yet.
    EXPECT_EQ(runChild(base + QStringList{"sell", "100"}, &seller, 120), "sold 100 100");
    seller.kill(); // SIGKILL
    seller.waitForFinished(10000);
    // A new child on the same cache still shows all 100, so the sales were on disk before the
    // kill.
    EXPECT_EQ(runChild(base + QStringList{"show"}), "show 100 100");

    emulator.resume();
    // With the service back, the queue drains: the second count falls to 0.
    EXPECT_EQ(runChild(base + QStringList{"sync", "100"}, nullptr, 180), "sync 100 0");

    const QList<DocumentSnapshot> invoices = serverDocuments(*server, "invoices");
    // Exactly 100 invoices: none lost and none sent twice.
    ASSERT_EQ(invoices.size(), 100);
    qint64 sold[3] = {0, 0, 0};
    double owing = 0;
    for (const DocumentSnapshot &invoice : invoices) {
        EXPECT_TRUE(invoice.data.value("createdAt").isTimestamp());
        for (const Value &line : invoice.data.value("items").arrayValue()) {
            const Map item = line.mapValue();
            // Product ids are "p0" to "p2". Dropping the "p" gives the index, so "p2" adds its qty
            // to sold[2].
            sold[item.value("productId").stringValue().mid(1).toInt()] +=
                item.value("qty").integerValue();
        }
        owing += invoice.data.value("total").numberValue() -
                 invoice.data.value("paidAmount").numberValue();
    }
    for (int i = 0; i < 3; ++i) {
        const DocumentSnapshot product = testing::run(
            server->getDocument(kShop.child("products").child(QStringLiteral("p%1").arg(i))));
        // Stock on the service is 1000 less every qty on the invoices, so each decrement landed
        // once.
        EXPECT_EQ(product.data.value("quantity").integerValue(), 1000 - sold[i]) << i;
    }
    const QList<DocumentSnapshot> customers = serverDocuments(*server, "customers");
    EXPECT_EQ(customers.size(), 5); // one per phone: later sales found the one made offline
    double debts = 0;
    qint64 orders = 0;
    for (const DocumentSnapshot &customer : customers) {
        debts += customer.data.value("debt").numberValue();
        orders += customer.data.value("ordersCount").integerValue();
    }
    // The customers' debts add up to what the invoices leave unpaid.
    EXPECT_DOUBLE_EQ(debts, owing);
    EXPECT_EQ(orders, 34);
}

TEST(FirestoreOffline, RefusedQueuedSaleIsRolledBackAndKeptWhileTheOthersLand)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    OwnEmulator emulator;
    ASSERT_TRUE(emulator.start());
    auto other = engineOn(emulator.host(), QString());
    testing::run(other->commit({setProduct("p0", 10), setProduct("p1", 10)}));
    QTemporaryDir cache;
    auto engine = engineOn(emulator.host(), cache.path());
    // The cache learns both products, then stops following them.
    EXPECT_EQ(testing::run(engine->runQuery(QuerySpec{kShop.child("products"), {}, {}, {}})).size(),
              2);
    // p1 is deleted behind the cache's back, so the cache still holds it.
    testing::run(
        other->commit({Write{Write::Type::Delete, kShop.child("products").child("p1"), {}}}));

    QList<QuerySnapshot> shown;
    QList<DbError> errors;
    Subscription invoices = engine->listenQuery(
        QuerySpec{kShop.child("invoices"), {}, {}, {}},
        [&](const QuerySnapshot &s) { shown.append(s); },
        [&](const DbError &e) { errors.append(e); });
    // The listener has shown its first result before the pause, so later results show the queued
    // sales.
    ASSERT_TRUE(testing::processEventsUntil([&] { return !shown.isEmpty(); }));
    emulator.pause();
    testing::run(engine->commit(sale("s1", "p0", 1)));
    // The update in this sale names p1, which no longer exists on the service.
    testing::run(engine->commit(sale("s2", "p1", 1)));
    testing::run(engine->commit(sale("s3", "p0", 2)));
    // Each shows at once, before the service has any of them.
    ASSERT_TRUE(testing::processEventsUntil([&] { return shown.last().size() == 3; }, 5));
    // Out of reach: reads come from the cache, marked so; a count is the service's alone.
    const DocumentSnapshot p0 =
        testing::run(engine->getDocument(kShop.child("products").child("p0")));
    // 10 less 1 (s1) less 2 (s3), worked out from the cache and its queued sales.
    EXPECT_EQ(p0.data.value("quantity").integerValue(), 7);
    try {
        testing::run(engine->runCount(QuerySpec{kShop.child("invoices"), {}, {}, {}}));
        ADD_FAILURE() << "a count offline must fail";
    } catch (const DbError &error) {
        EXPECT_EQ(error.code(), ErrorCode::Unavailable);
    }

    emulator.resume();
    // The refused sale is reported through the listener's error callback: NOT_FOUND, from its p1
    // update.
    ASSERT_TRUE(testing::processEventsUntil([&] { return !errors.isEmpty(); }, 120));
    EXPECT_EQ(errors.first().code(), ErrorCode::NotFound) << errors.first().what();
    // s2 is rolled back from the list: 3 shown becomes 2.
    ASSERT_TRUE(testing::processEventsUntil([&] { return shown.last().size() == 2; }, 60));
    ASSERT_TRUE(testing::processEventsUntil(
        [&] { return serverDocuments(*other, "invoices").size() == 2; }, 60));
    const QList<DocumentSnapshot> landed = serverDocuments(*other, "invoices");
    QStringList ids;
    for (const DocumentSnapshot &d : landed)
        ids.append(d.id());
    EXPECT_EQ(ids, QStringList({"s1", "s3"}));
    // The service agrees with the cache's earlier answer: 10 − 1 − 2 = 7.
    EXPECT_EQ(testing::run(other->getDocument(kShop.child("products").child("p0")))
                  .data.value("quantity")
                  .integerValue(),
              7);
    // The refused sale is kept with its code and its writes, the first being the s2 invoice.
    const QList<firestore::RefusedCommit> refused = testing::run(engine->refusedCommits());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().code, "not-found");
    EXPECT_EQ(refused.first().writes.first().document, kShop.child("invoices").child("s2"));
}

TEST(FirestoreOffline, AnswersFromTheCacheAreMarkedSoWhileTheServiceIsStopped)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    OwnEmulator emulator;
    ASSERT_TRUE(emulator.start());
    auto other = engineOn(emulator.host(), QString());
    testing::run(other->commit({setProduct("p0", 10)}));
    QTemporaryDir cache;
    auto engine = engineOn(emulator.host(), cache.path());
    const QuerySpec products{kShop.child("products"), {}, {}, {}};
    const Path p0 = kShop.child("products").child("p0");
    // With the service up, the first read comes from it and not from the cache.
    EXPECT_FALSE(testing::run(engine->runQuery(products)).fromCache);

    emulator.pause();
    // The first read waits to find the service out of reach; the later ones know it.
    for (int round = 0; round < 2; ++round) {
        const DocumentSnapshot product = testing::run(engine->getDocument(p0));
        EXPECT_TRUE(product.exists) << round;
        EXPECT_TRUE(product.fromCache) << round;
        const QuerySnapshot all = testing::run(engine->runQuery(products));
        EXPECT_EQ(all.size(), 1) << round;
        EXPECT_TRUE(all.fromCache) << round;
    }
    QList<QuerySnapshot> shown;
    Subscription listening = engine->listenQuery(
        products, [&](const QuerySnapshot &s) { shown.append(s); }, {});
    // With the service still paused, the listener's first result comes from the cache.
    ASSERT_TRUE(testing::processEventsUntil([&] { return !shown.isEmpty(); }, 30));
    EXPECT_EQ(shown.first().size(), 1);
    EXPECT_TRUE(shown.first().fromCache);

    emulator.resume();
    // Reads go back to the service once it answers again (the cache's stand meanwhile).
    EXPECT_TRUE(testing::processEventsUntil(
        [&] { return !testing::run(engine->getDocument(p0)).fromCache; }, 60));
    EXPECT_FALSE(testing::run(engine->runQuery(products)).fromCache);
    // The listener's next result is the service's.
    testing::run(other->commit({setProduct("p1", 5)}));
    ASSERT_TRUE(testing::processEventsUntil([&] { return shown.last().size() == 2; }, 60));
    EXPECT_FALSE(shown.last().fromCache);
}

// What only the service may answer (is anything left to delete?) is never answered by the cache.
TEST(FirestoreOffline, AReadFromTheServiceAloneFailsWhenItIsGone)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    OwnEmulator emulator;
    ASSERT_TRUE(emulator.start());
    testing::run(engineOn(emulator.host(), QString())->commit({setProduct("p0", 1)}));
    QTemporaryDir cache;
    auto engine = engineOn(emulator.host(), cache.path());
    const QuerySpec products{kShop.child("products"), {}, {}, {}};
    EXPECT_EQ(testing::run(engine->runQuery(products)).size(), 1);
    EXPECT_EQ(testing::run(engine->runQueryOnServer(products)).size(), 1);
    // Stopped rather than paused, so the service is gone and not merely silent.
    emulator.stop();
    EXPECT_EQ(testing::run(engine->runQuery(products)).size(), 1); // from the cache
    try {
        testing::run(engine->runQueryOnServer(products));
        ADD_FAILURE() << "a read from the service alone was answered with it gone";
    } catch (const DbError &error) {
        EXPECT_EQ(error.code(), ErrorCode::Unavailable) << error.what();
    }
}

// A first credit sale queued offline meets, once sent, the customer that another till created
// under the same phone meanwhile: it adds to him, and nothing of it is refused.
TEST(FirestoreOffline, AQueuedFirstCreditSaleLandsOnTheCustomerCreatedMeanwhile)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    OwnEmulator emulator;
    ASSERT_TRUE(emulator.start());
    auto server = engineOn(emulator.host(), QString());
    testing::run(server->commit({setProduct("p0", 10)}));
    QTemporaryDir offlineCache;
    // Two cache folders stand for two tills on the same store.
    QTemporaryDir otherCache;
    const QStringList offline{emulator.host(), offlineCache.path(), QStringLiteral("shop")};
    const QStringList other{emulator.host(), otherCache.path(), QStringLiteral("shop")};

    emulator.pause();
    QProcess seller;
    EXPECT_TRUE(runChild(offline + QStringList{"owe", "30"}, &seller, 60).startsWith("owed"));
    // Killed with its sale still in its cache's queue, unsent.
    seller.kill(); // its sale stays queued in its cache
    seller.waitForFinished(10000);
    emulator.resume();
    QProcess till;
    // The other till sells online and creates the customer first.
    EXPECT_TRUE(runChild(other + QStringList{"owe", "20"}, &till, 60).startsWith("owed"));
    ASSERT_TRUE(testing::processEventsUntil(
        [&] { return serverDocuments(*server, "customers").size() == 1; }, 60));
    till.kill();
    till.waitForFinished(10000);

    // The first till's queued sale is sent now and meets that customer.
    EXPECT_EQ(runChild(offline + QStringList{"sync", "2"}, nullptr, 90), "sync 2 0");
    EXPECT_EQ(serverDocuments(*server, "invoices").size(), 2);
    const QList<DocumentSnapshot> customers = serverDocuments(*server, "customers");
    ASSERT_EQ(customers.size(), 1);
    // 30 + 20 on one customer, with both orders counted, so the queued sale added to the existing
    // customer instead of making a second one.
    EXPECT_EQ(customers[0].data.value("debt"), Value(50.0));
    EXPECT_EQ(customers[0].data.value("ordersCount"), Value(2));
    EXPECT_EQ(customers[0].data.value("name"), Value("منى"));
    // 10 less what the two sales took.
    EXPECT_EQ(testing::run(server->getDocument(kShop.child("products").child("p0")))
                  .data.value("quantity"),
              Value(8));
    // An engine on the first till's cache finds nothing refused.
    auto restarted = engineOn(emulator.host(), offlineCache.path());
    EXPECT_TRUE(testing::run(restarted->refusedCommits()).isEmpty());
}

// Writes a small SQLite database of another program at `file`.
void writeForeignDatabase(const QString &file)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    // A valid SQLite file with a table of its own, so it opens as a database but is not a cache.
    sqlite3_exec(db,
                 "PRAGMA application_id = 42; CREATE TABLE notes (t TEXT); "
                 "INSERT INTO notes VALUES ('keep me')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST(FirestoreOffline, UnusableCacheFileIsSetAsideAndAFreshOneServes)
{
    const auto env = testing::EmulatorEnv::fromEnvironment();
    ZELVANOR_REQUIRE_EMULATORS(env);
    // Starts from an empty service so p0 holds exactly the stock set below.
    testing::clearFirestore(env);
    auto other = testing::makeOwnerEngine(env);
    testing::run(other->commit({setProduct("p0", 5)}));

    struct Case
    {
        const char *name;
        // Writes the unusable file at the cache's path.
        std::function<void(const QString &file)> spoil;
    };
    const QList<Case> cases = {
        {"damaged bytes",
         [](const QString &file) {
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             // 4096 bytes of one value, which do not form a SQLite database.
             out.write(QByteArray(4096, '\x5a'));
         }},
        {"another program's database", writeForeignDatabase},
        {"another user's cache",
         [](const QString &file) {
             // A real cache made for another identity, closed as the lambda returns.
             firestore::LocalCache theirs(file, QStringLiteral("demo/someone-else"));
         }},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        // This engine is only asked for the cache file's path and is then dropped.
        auto probe = engineOn(env.firestoreHost, folder.path());
        const QString file = probe->cacheFile();
        probe.reset();
        // One second of events, so the dropped engine's queue lets go of the file.
        testing::processEventsUntil([] { return false; }, 1); // its queue lets go of the file
        // The main file and its -wal and -shm files are removed, so only what `spoil` writes is
        // there.
        for (const QString &suffix :
             {QStringLiteral(""), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
        c.spoil(file);
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly)) << c.name;
        // The spoiled bytes are read back to compare with the file set aside.
        const QByteArray spoiled = before.readAll();
        before.close();

        auto engine = engineOn(env.firestoreHost, folder.path());
        EXPECT_FALSE(engine->cacheSetAsideReason().isEmpty()) << c.name;
        // The old file is kept whole under a new name beside the fresh cache.
        const QStringList aside =
            QFileInfo(file).dir().entryList({QFileInfo(file).fileName() + ".unusable-*"});
        // Among the set-aside names, exactly one is not a -wal or -shm file: the main file.
        ASSERT_EQ(aside.filter(QRegularExpression("-(wal|shm)$")).size() + 1, aside.size())
            << c.name;
        QFile moved(
            QFileInfo(file).dir().filePath(aside.filter(QRegularExpression("\\d$")).value(0)));
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly)) << c.name;
        // Moved unchanged, never overwritten.
        EXPECT_EQ(moved.readAll(), spoiled) << c.name;
        // The fresh cache serves what the service has.
        const DocumentSnapshot p0 =
            testing::run(engine->getDocument(kShop.child("products").child("p0")));
        // The fresh cache answers with the service's value, 5.
        EXPECT_EQ(p0.data.value("quantity").integerValue(), 5) << c.name;
    }
}

} // namespace
} // namespace zelvanor::docdb
