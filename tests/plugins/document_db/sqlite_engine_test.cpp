/*
 * Tests of the SQLite document engine itself: one engine per file path, the plugin's factory,
 * waiting for pending work, the file's identity marks and schema, files shared with other tables
 * of the same application id, refusal of foreign or damaged files with their bytes left unchanged,
 * recovery of crashed files, listeners fed by other connections, a bounded change log, and the
 * order of ties. The fixture's helpers reach the file directly through the SQLite C API, so tests
 * can prepare or inspect files without going through the engine. Most tests open engines with
 * std::make_shared rather than forFile, so each Database gets a separate connection, as a separate
 * process would.
 */
#include "engine/engine.h"
#include "engine/pending_work.h"
#include "plugins/document_db/database.h"
#include "plugins/document_db/database_factory.h"
#include "plugins/document_db/document_db_plugin.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#include "tests/plugins/document_db/conformance/conformance_support.h"
#include "tests/support/batch_then_follower.h"
#include "tests/support/crashed_database_files.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace zelvanor::docdb::sqlite {
namespace {

using conformance::errorOf;
using conformance::eventually;
using conformance::run;

class SqliteEngineTest : public ::testing::Test
{
protected:
    QString file() const { return m_dir.filePath("zelvanor.sqlite"); }
    // Returns an empty array when the file cannot be opened, so a missing file reads as zero
    // bytes.
    QByteArray readAll(const QString &path) const
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    void writeAll(const QString &path, const QByteArray &bytes) const
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Runs SQL on the file through SQLite itself, outside the engine.
    void rawSql(const QString &path, const char *sql) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Returns the first column of the first row as a 64-bit integer, or -1 when the statement
    // yields no row.
    qint64 rawInteger(const QString &path, const char *sql) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        const qint64 value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    QTemporaryDir m_dir;
};

// Paths count as the same file once "." and ".." are collapsed: "<dir>/./sub/../zelvanor.sqlite"
// names the same file as file(), so both calls must return the same shared engine.
TEST_F(SqliteEngineTest, OneEnginePerFile)
{
    auto a = SqliteEngine::forFile(file());
    auto b = SqliteEngine::forFile(m_dir.path() + "/./sub/../zelvanor.sqlite");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, SqliteEngine::forFile(m_dir.filePath("other.sqlite")));
}

// The factory must map both app names in one data folder to one engine and one file. The write
// through first is read back through second, and the file lands at file().
TEST_F(SqliteEngineTest, FactoryBuildsTheEmbeddedEngineForEveryAppOfAFolder)
{
    engine::Engine host(engine::EngineProject::forDataFolder());
    registerDocumentDbPlugin(host.registrarForPlugin(QString::fromLatin1(kPluginName)));
    auto factory = host.serviceAs<DatabaseFactory>(QString::fromLatin1(kPluginName));
    ASSERT_TRUE(factory);
    backend::AppConfig config;
    config.appName = QString::fromLatin1(backend::kDefaultAppName);
    config.options.dataDir = m_dir.path();
    auto first = factory->create(config);
    config.appName = "secondary";
    auto second = factory->create(config);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    run(Database(first).document("a/b").set({{"n", qint64(1)}}));
    EXPECT_TRUE(run(Database(second).document("a/b").get()).exists);
    EXPECT_TRUE(QFile::exists(file()));

    // A named project never gets the embedded file: the hosted engine, or a refusal when this
    // build has none.
    config.options.projectId = "hosted-project";
    // Either outcome passes. A build with a hosted engine returns something that is not a
    // SqliteEngine; a build without one throws an error whose text contains "not built".
    try {
        const auto hosted = factory->create(config);
        ASSERT_TRUE(hosted);
        EXPECT_EQ(dynamic_cast<SqliteEngine *>(hosted.get()), nullptr);
    } catch (const std::runtime_error &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("not built")) << error.what();
    }
}

TEST_F(SqliteEngineTest, FinishingPendingWorkWaitsForQueuedCommitsAndTheWritesTheirAnswersStart)
{
    engine::Engine host(engine::EngineProject::forDataFolder());
    registerDocumentDbPlugin(host.registrarForPlugin(QString::fromLatin1(kPluginName)));
    backend::AppConfig config;
    config.options.dataDir = m_dir.path();
    const Database db(
        host.serviceAs<DatabaseFactory>(QString::fromLatin1(kPluginName))->create(config));
    // The host's record of outstanding database work. finish(timeout) returns true once nothing is
    // left in it within the timeout.
    engine::PendingWork &pending = engine::PendingWork::of(host);
    // Nothing handed in yet: finished at once, even with no time given.
    EXPECT_TRUE(pending.finish(std::chrono::milliseconds(0)));

    QObject context;
    bool followerWritten = false;
    // The task commits a batch of 2000 documents and then writes a follower document. finish must
    // wait for both, so the flag has to be set by the time finish returns.
    QCoro::connect(testing::commitBatchThenFollower(db, 2000), &context,
                   [&followerWritten] { followerWritten = true; });
    EXPECT_TRUE(pending.finish(std::chrono::seconds(60)));
    EXPECT_TRUE(followerWritten);

    // A separate engine on the same file, so the counts come from the file and not from the first
    // engine's state.
    SqliteEngine reader(file());
    EXPECT_EQ(run(reader.runCount(QuerySpec{Path::parse(testing::kBatchCollection)})), 2000);
    EXPECT_TRUE(run(reader.getDocument(Path::parse(testing::kFollowerDocument))).exists);
}

// A document written through one Database must read back through another Database opened after the
// first goes out of scope.
TEST_F(SqliteEngineTest, DataOutlivesTheEngine)
{
    {
        Database db(SqliteEngine::forFile(file()));
        run(db.document("stores/s/products/p").set({{"quantity", qint64(4)}, {"price", 2.0}}));
    }
    Database db(SqliteEngine::forFile(file()));
    const DocumentSnapshot snapshot = run(db.document("stores/s/products/p").get());
    ASSERT_TRUE(snapshot.exists);
    EXPECT_TRUE(conformance::sameMap({{"quantity", qint64(4)}, {"price", 2.0}}, snapshot.data));
}

TEST_F(SqliteEngineTest, ANewFileIsMarkedAsOurs)
{
    {
        Database db(SqliteEngine::forFile(file()));
        run(db.document("a/b").set({{"n", qint64(1)}}));
    }
    // The engine writes this id on a new file. It equals the decimal 1514952270 used below when
    // other tables of the same application are prepared.
    EXPECT_EQ(rawInteger(file(), "PRAGMA application_id"), 0x5A4C564E);
    EXPECT_EQ(rawInteger(file(), "SELECT value FROM zelvanor_meta WHERE key = 'docdb_schema'"), 1);
    // In LIKE, '_' matches any single character, so this counts every schema object whose name
    // starts with "docdb" followed by one more character; exactly two must exist.
    EXPECT_EQ(rawInteger(file(), "SELECT count(*) FROM sqlite_master WHERE name LIKE 'docdb_%'"),
              2);
}

TEST_F(SqliteEngineTest, SharesTheFileWithTheOtherEngineTables)
{
    // Another engine of ours made the file first and keeps its own tables in it.
    rawSql(file(), "PRAGMA application_id = 1514952270;"
                   "CREATE TABLE zelvanor_meta (key TEXT PRIMARY KEY, value);"
                   "INSERT INTO zelvanor_meta VALUES ('identity_schema', 1);"
                   "CREATE TABLE identity_accounts (uid TEXT PRIMARY KEY);");
    // The engine must accept a file with a matching application id and an existing zelvanor_meta
    // table. It adds its own tables and leaves the identity_schema row as it was.
    Database db(SqliteEngine::forFile(file()));
    run(db.document("a/b").set({{"n", qint64(1)}}));
    EXPECT_TRUE(run(db.document("a/b").get()).exists);
    EXPECT_EQ(rawInteger(file(), "SELECT value FROM zelvanor_meta WHERE key = 'identity_schema'"),
              1);
}

TEST_F(SqliteEngineTest, OpensANewFileWhileAnotherEngineOfOursSetsItUp)
{
    // The accounts engine claims the same new file at the same moment, as at a first start.
    for (int round = 0; round < 40; ++round) {
        const QByteArray path =
            m_dir.filePath(QStringLiteral("race-%1.sqlite").arg(round)).toUtf8();
        int otherResult = SQLITE_OK;
        std::thread other([&] {
            sqlite3 *raw = nullptr;
            sqlite3_open(path.constData(), &raw);
            // With the busy timeout, the thread waits up to 10 s for the engine's lock instead of
            // failing at once with SQLITE_BUSY.
            sqlite3_busy_timeout(raw, 10000);
            otherResult = sqlite3_exec(
                raw,
                "BEGIN IMMEDIATE; PRAGMA application_id = 1514952270;"
                "CREATE TABLE IF NOT EXISTS zelvanor_meta (key TEXT PRIMARY KEY, value);"
                "CREATE TABLE IF NOT EXISTS identity_accounts (uid TEXT PRIMARY KEY); COMMIT;",
                nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        });
        std::optional<DbError> error;
        try {
            Database db(std::make_shared<SqliteEngine>(QString::fromUtf8(path)));
            run(db.document("a/b").set({{"n", qint64(round)}}));
        } catch (const DbError &e) {
            error = e;
        }
        // The thread captures path and otherResult by reference, so it must be joined before they
        // are checked or go out of scope. error->what() is evaluated only if the assertion fails,
        // that is, when error holds a value.
        other.join();
        ASSERT_FALSE(error.has_value()) << "round " << round << ": " << error->what();
        ASSERT_EQ(otherResult, SQLITE_OK) << "round " << round;
    }
}

TEST_F(SqliteEngineTest, FilesThatAreNotOursAreRefusedAndLeftAlone)
{
    // A real file of ours with some data, to cut short.
    const QString source = m_dir.filePath("source.sqlite");
    {
        Database db(SqliteEngine::forFile(source));
        WriteBatch batch = db.batch();
        for (int i = 0; i < 300; ++i)
            batch.set(db.document(QStringLiteral("c/d%1").arg(i)),
                      {{"text", QString(200, QLatin1Char('x'))}});
        run(batch.commit());
    }
    const QByteArray whole = readAll(source);
    // More than 8 pages of 4096 bytes, so cutting the file in half still leaves several whole
    // pages and a valid header.
    ASSERT_GT(whole.size(), 8 * 4096);

    // Six files the engine must refuse: another application id, no id at all, a newer docdb_schema
    // (99), plain text, the real file cut in half, and only its first 60 bytes.
    const QString otherApp = m_dir.filePath("other-app.sqlite");
    rawSql(otherApp, "PRAGMA application_id = 42; CREATE TABLE t (x);");
    const QString noId = m_dir.filePath("no-id.sqlite");
    rawSql(noId, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    const QString newerSchema = m_dir.filePath("newer.sqlite");
    rawSql(newerSchema, "PRAGMA application_id = 1514952270;"
                        "CREATE TABLE zelvanor_meta (key TEXT PRIMARY KEY, value);"
                        "INSERT INTO zelvanor_meta VALUES ('docdb_schema', 99);");
    const QString text = m_dir.filePath("text.sqlite");
    writeAll(text, "these are not the droids you are looking for\n");
    const QString truncated = m_dir.filePath("truncated.sqlite");
    writeAll(truncated, whole.left(whole.size() / 2));
    const QString headerOnly = m_dir.filePath("header-only.sqlite");
    writeAll(headerOnly, whole.left(60));

    for (const QString &path : {otherApp, noId, newerSchema, text, truncated, headerOnly}) {
        const QByteArray before = readAll(path);
        {
            // A new engine for each path, so no earlier refusal is reused. The scope closes it
            // before the bytes are compared, which checks that merely opening and closing the file
            // wrote nothing.
            Database db(std::make_shared<SqliteEngine>(path));
            QString message;
            try {
                run(db.document("a/b").get());
                ADD_FAILURE() << "opened " << path.toStdString();
            } catch (const DbError &error) {
                EXPECT_EQ(error.code(), ErrorCode::FailedPrecondition) << path.toStdString();
                message = error.message();
            }
            // The refusal message must name the file; message stays empty if nothing was thrown,
            // so a success also fails this check.
            EXPECT_TRUE(message.contains(path)) << message.toStdString();
            EXPECT_EQ(errorOf([&] {
                          run(db.document("a/b").set({{"n", qint64(1)}}));
                      }),
                      ErrorCode::FailedPrecondition);
            conformance::QueryRecorder recorder;
            Subscription subscription =
                db.collection("a").watch(recorder.onNext(), recorder.onError());
            // A listener on a refused file must end in an error and never deliver a snapshot.
            ASSERT_TRUE(eventually([&] { return !recorder.errors.isEmpty(); }));
            EXPECT_TRUE(recorder.snapshots.isEmpty());
        }
        EXPECT_EQ(readAll(path), before) << path.toStdString();
    }
}

// A checkpoint copies page 1, whose header holds the grown page count, before the pages that
// grow the file: a crash in between leaves the header ahead of the file while the log still
// holds every commit. That is no damage, and nothing may be refused or lost.
TEST_F(SqliteEngineTest, AFileLeftHalfWayThroughACheckpointOpensWithEveryCommit)
{
    // Receives the database file and its -wal log as they would be after the crash described
    // above.
    const QString crashed = m_dir.filePath("crashed.sqlite");
    {
        Database db(SqliteEngine::forFile(file()));
        WriteBatch batch = db.batch();
        for (int i = 0; i < 300; ++i)
            batch.set(db.document(QStringLiteral("c/d%1").arg(i)),
                      {{"text", QString(200, QLatin1Char('x'))}});
        run(batch.commit());
        // As the crash left them: the file and its log, taken while the engine has them open.
        writeAll(crashed + "-wal", readAll(file() + "-wal"));
        QByteArray database = readAll(file());
        const QByteArray log = readAll(crashed + "-wal");
        // In the SQLite file format, the page size is stored big-endian at bytes 16 and 17 of the
        // header.
        const int pageSize = (quint8(database[16]) << 8) | quint8(database[17]);
        ASSERT_EQ(pageSize, 4096);
        QByteArray firstPage;
        // The WAL format has a 32-byte file header, then frames of a 24-byte header plus one page
        // each; a frame's first 4 header bytes are its page number, big-endian. Frames start at
        // 32, 4152, 8272 and so on. Later frames for page 1 overwrite earlier ones, so the newest
        // copy of page 1 is kept.
        for (qsizetype frame = 32; frame + 24 + pageSize <= log.size(); frame += 24 + pageSize) {
            if (log.mid(frame, 4) == QByteArray::fromHex("00000001"))
                firstPage = log.mid(frame + 24, pageSize);
        }
        ASSERT_EQ(firstPage.size(), pageSize);
        // 300 documents of 200 characters fill more than 8 pages, so a main file still shorter
        // than 8 pages shows the commit has not yet been checkpointed.
        ASSERT_LT(database.size(), 8 * pageSize); // the commit is still all in the log
        // Puts the log's newest page 1, with its larger page count, into the short file: the
        // header now runs ahead of the file while the log holds every commit.
        database.replace(0, pageSize, firstPage);
        writeAll(crashed, database);
    }
    Database db(std::make_shared<SqliteEngine>(crashed));
    EXPECT_EQ(run(db.collection("c").get()).documents.size(), 300);
    EXPECT_EQ(run(db.document("c/d299").get()).data.value("text"),
              Value(QString(200, QLatin1Char('x'))));
}

// Files as a crash, a damaged disk or a careless copy leaves them: one whose every commit can
// be read back opens with all of them; any other is refused with the file and its log left
// byte for byte as they were.
TEST_F(SqliteEngineTest, CrashedFilesOpenOnlyWhenEveryCommitCanBeRead)
{
    // Each case gives a file and log layout, whether every commit in it can be read, and for
    // unreadable cases the text the refusal must contain.
    const QList<testing::CrashedFiles> cases = testing::crashedDatabaseFiles(m_dir.path());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const testing::CrashedFiles &c = cases[i];
        const QString path = m_dir.filePath(QStringLiteral("crashed-%1.sqlite").arg(i));
        testing::layCrashedFiles(c, path);
        // Snapshot of the file and its log together, for checking that a refused case left both
        // untouched.
        const QByteArray before = testing::fileAndLogBytes(path);
        {
            // The scope closes the engine before the final checks, so nothing it keeps open can
            // hide a later write.
            Database db(std::make_shared<SqliteEngine>(path));
            if (c.readable) {
                run(db.document("a/b").set({{"n", qint64(1)}}));
                EXPECT_TRUE(run(db.document("a/b").get()).exists) << c.what;
            } else {
                try {
                    run(db.document("a/b").get());
                    ADD_FAILURE() << c.what << ": opened";
                } catch (const DbError &error) {
                    EXPECT_EQ(error.code(), ErrorCode::FailedPrecondition) << c.what;
                    EXPECT_TRUE(error.message().contains(path)) << error.what();
                    EXPECT_TRUE(error.message().contains(QLatin1String(c.refusal))) << error.what();
                }
                EXPECT_EQ(errorOf([&] {
                              run(db.document("a/b").set({{"n", qint64(1)}}));
                          }),
                          ErrorCode::FailedPrecondition)
                    << c.what;
            }
        }
        // A readable case must keep every row the crash left, kCrashedRows of them, not just
        // accept the new write.
        if (c.readable)
            EXPECT_EQ(testing::crashedRowsIn(path), testing::kCrashedRows) << c.what;
        else
            EXPECT_EQ(testing::fileAndLogBytes(path), before) << c.what;
    }
}

TEST_F(SqliteEngineTest, ListenersHearCommitsMadeThroughAnotherConnection)
{
    // Two engines on one file behave like two processes: separate connections.
    Database writer(std::make_shared<SqliteEngine>(file()));
    Database reader(std::make_shared<SqliteEngine>(file()));
    run(writer.document("shops/s/products/p").set({{"quantity", qint64(5)}}));

    conformance::QueryRecorder products;
    conformance::DocumentRecorder product;
    Subscription a =
        reader.collection("shops/s/products").watch(products.onNext(), products.onError());
    Subscription b =
        reader.document("shops/s/products/p").watch(product.onNext(), product.onError());
    ASSERT_TRUE(products.waitForCount(1));
    ASSERT_TRUE(product.waitForCount(1));

    // Increment by -2 takes quantity from 5 to 3; the reader's listeners must hear this commit and
    // the new document q.
    run(writer.document("shops/s/products/p").update({{"quantity", Value::increment(qint64(-2))}}));
    run(writer.document("shops/s/products/q").set({{"quantity", qint64(1)}}));
    ASSERT_TRUE(eventually([&] { return products.last().size() == 2; }));
    ASSERT_TRUE(
        eventually([&] { return product.last().data.value("quantity") == Value(qint64(3)); }));
    EXPECT_EQ(products.last().documents[0].data.value("quantity"), Value(qint64(3)));
    EXPECT_TRUE(products.errors.isEmpty());
}

// Four batches of 3000 writes give 12000 changes, but the change log may hold at most 8000 rows,
// so older entries must be trimmed while the reader's listener still reaches all 12000 documents.
TEST_F(SqliteEngineTest, TheChangeLogStaysBoundedUnderLargeBatchesAndListenersStillCatchUp)
{
    Database writer(std::make_shared<SqliteEngine>(file()));
    Database reader(std::make_shared<SqliteEngine>(file()));
    conformance::QueryRecorder invoices;
    Subscription subscription =
        reader.collection("shops/s/invoices").watch(invoices.onNext(), invoices.onError());
    ASSERT_TRUE(invoices.waitForCount(1));
    // A few large batches, the way a restore or an import writes.
    constexpr int kBatches = 4;
    constexpr int kPerBatch = 3000;
    for (int b = 0; b < kBatches; ++b) {
        WriteBatch batch = writer.batch();
        for (int i = 0; i < kPerBatch; ++i)
            batch.set(writer.document(QStringLiteral("shops/s/invoices/b%1i%2").arg(b).arg(i)),
                      {{"n", qint64(i)}});
        run(batch.commit());
    }
    EXPECT_LE(rawInteger(file(), "SELECT count(*) FROM docdb_changes"), 5000 + kPerBatch);
    ASSERT_TRUE(eventually([&] { return invoices.last().size() == kBatches * kPerBatch; }));
    EXPECT_TRUE(invoices.errors.isEmpty());
}

TEST_F(SqliteEngineTest, ListeningAgainStartsFromTheCurrentResultWhateverChangedMeanwhile)
{
    Database db(std::make_shared<SqliteEngine>(file()));
    Database other(
        std::make_shared<SqliteEngine>(file())); // another connection, as another process
    const QString shop = QStringLiteral("shops/s/invoices/");
    WriteBatch setup = db.batch();
    for (int i = 0; i < 5; ++i)
        setup.set(db.document(shop + QString::number(i)), {{"n", qint64(i)}, {"kept", true}});
    run(setup.commit());
    const Query query =
        db.collection("shops/s/invoices").where("kept", true).orderBy("n", Direction::Descending);
    // Each change runs between dropping one listener and starting the next. The changes build on
    // each other: after "added here" the order by n descending is 9, 4, 3, 2, 1, 0, and "moved
    // here" gives document 0 n 7, so it follows 9.
    const std::vector<std::pair<const char *, std::function<void()>>> meanwhile = {
        {"nothing", [] {}},
        {"added here",
         [&] {
             run(db.document(shop + "9").set({{"n", qint64(9)}, {"kept", true}}));
         }},
        {"moved here",
         [&] {
             run(db.document(shop + "0").update({{"n", qint64(7)}}));
         }},
        {"left the filter",
         [&] {
             run(db.document(shop + "1").update({{"kept", false}}));
         }},
        {"deleted here", [&] { run(db.document(shop + "2").remove()); }},
        {"added elsewhere",
         [&] {
             run(other.document(shop + "8").set({{"n", qint64(8)}, {"kept", true}}));
         }},
        {"changed elsewhere",
         [&] {
             run(other.document(shop + "3").update({{"n", qint64(-1)}}));
         }},
    };
    // The first listener's scope ends before the change, so the second listener cannot build on
    // state the first one delivered.
    for (const auto &[what, change] : meanwhile) {
        {
            conformance::QueryRecorder first;
            Subscription subscription = query.watch(first.onNext(), first.onError());
            ASSERT_TRUE(first.waitForCount(1)) << what;
        }
        change();
        conformance::QueryRecorder again;
        Subscription subscription = query.watch(again.onNext(), again.onError());
        ASSERT_TRUE(again.waitForCount(1)) << what;
        const QuerySnapshot expected = run(query.get());
        EXPECT_EQ(conformance::ids(again.last()), conformance::ids(expected)) << what;
        // A new listener's first snapshot must list every result document as Added, with data and
        // update times equal to a fresh get().
        ASSERT_EQ(again.last().changes.size(), expected.size()) << what;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(again.last().changes[i].type, DocumentChange::Type::Added) << what;
            EXPECT_TRUE(
                conformance::sameMap(expected.documents[i].data, again.last().documents[i].data))
                << what;
            EXPECT_EQ(again.last().documents[i].updateTime, expected.documents[i].updateTime)
                << what;
        }
        // And it goes on hearing commits.
        run(db.document(shop + "1").update({{"kept", true}}));
        ASSERT_TRUE(eventually([&] { return again.snapshots.size() == 2; })) << what;
        EXPECT_EQ(conformance::ids(again.last()), conformance::ids(run(query.get()))) << what;
    }
}

// Every document has t = 1, so the orderBy field ties throughout and only the id order decides the
// result. Each id set gets its own collection.
TEST_F(SqliteEngineTest, TiesInAFirstResultAndInLaterCommitsFollowOneOrderOfIds)
{
    Database db(std::make_shared<SqliteEngine>(file()));
    // Characters beyond U+FFFF sort apart from U+E000..U+FFFF as texts and as UTF-8 bytes.
    const QList<QStringList> idSets = {
        {"b", "a10", "a9", "A", "z"},
        {"b", QString::fromUtf8("\xEF\xBC\xA1"), QString::fromUtf8("\xF0\x9F\x98\x80"), "a"},
    };
    const QString late = QString::fromUtf8("\xEF\xBC\xA2");
    for (qsizetype set = 0; set < idSets.size(); ++set) {
        const QString collection = QStringLiteral("ties%1").arg(set);
        WriteBatch batch = db.batch();
        for (const QString &id : idSets[set])
            batch.set(db.document(collection + "/" + id), {{"t", qint64(1)}});
        run(batch.commit());
        for (const Direction direction : {Direction::Ascending, Direction::Descending}) {
            const Query query = db.collection(collection).orderBy("t", direction);
            conformance::QueryRecorder recorder;
            Subscription subscription = query.watch(recorder.onNext(), recorder.onError());
            ASSERT_TRUE(recorder.waitForCount(1));
            const qsizetype delivered = recorder.snapshots.size();
            // The late id is added while the listener runs, so the listener has to place it among
            // the existing ties by itself.
            run(db.document(collection + "/" + late).set({{"t", qint64(1)}}));
            ASSERT_TRUE(eventually([&] { return recorder.snapshots.size() > delivered; }));
            // The listener placed the new tie among the old ones; a fresh read sorts them all.
            EXPECT_EQ(conformance::ids(recorder.last()), conformance::ids(run(query.get())))
                << "set " << set;
            // Removing the late document again lets the next direction start from the same set of
            // ids.
            run(db.document(collection + "/" + late).remove());
        }
    }
}

} // namespace
} // namespace zelvanor::docdb::sqlite
