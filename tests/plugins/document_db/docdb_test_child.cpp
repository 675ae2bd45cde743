// A helper process for the robustness tests: it drives the embedded engine on a file while the
// test kills it, races it against a twin, or watches it.
//   docdb_test_child sales FILE            commit sale batches until killed, printing each number
//   docdb_test_child increment FILE COUNT  add 1 to counters/c.n COUNT times, one commit each
//   docdb_test_child watch FILE TARGET     print "ready", then "seen TARGET" once n reaches it
//   docdb_test_child rewrite FILE VALUE    set stores/s/products/p to {quantity: VALUE} once
#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTimer>

#include <cstdio>

using namespace zelvanor;
using namespace zelvanor::docdb;

namespace {

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Built outside the coroutines: g++ 12 miscompiles braced initialisers inside them.
WriteBatch saleBatch(const Database &db, qint64 n)
{
    const QString shop = QStringLiteral("stores/s");
    WriteBatch batch = db.batch();
    Array items;
    for (int p = 0; p < 3; ++p)
        items.append(Map{{"productId", QStringLiteral("p%1").arg(p)}, {"qty", qint64(1)},
                         {"price", 2.5}});
    batch.set(db.document(shop + QStringLiteral("/invoices/inv%1").arg(n)),
              {{"n", n}, {"items", items}, {"total", 7.5}, {"createdAt", Value::serverTimestamp()}});
    for (int p = 0; p < 3; ++p)
        batch.update(db.document(shop + QStringLiteral("/products/p%1").arg(p)),
                     {{"quantity", Value::increment(qint64(-1))}});
    batch.update(db.document(shop + "/customers/c"),
                 {{"debt", Value::increment(1.0)}, {"ordersCount", Value::increment(qint64(1))}});
    return batch;
}

QCoro::Task<void> addOne(const Database &db)
{
    return db.document("counters/c").update({{"n", Value::increment(qint64(1))}});
}

QCoro::Task<int> sales(Database db)
{
    qint64 n = co_await db.collection(QStringLiteral("stores/s/invoices")).count();
    for (;; ++n) {
        WriteBatch batch = saleBatch(db, n);
        co_await batch.commit();
        say(QByteArray::number(n));
    }
}

QCoro::Task<int> rewrite(Database db, qint64 value)
{
    const Map data{{"quantity", value}};
    co_await db.document(QStringLiteral("stores/s/products/p")).set(data);
    co_return 0;
}

QCoro::Task<int> increment(Database db, int count)
{
    for (int i = 0; i < count; ++i)
        co_await addOne(db);
    co_return 0;
}

// QCoro::waitFor never returns when its task throws: report the failure as an exit code.
QCoro::Task<int> reporting(QCoro::Task<int> task)
{
    try {
        co_return co_await std::move(task);
    } catch (const std::exception &error) {
        say(QByteArray("error ") + error.what());
    }
    co_return 3;
}

int watch(Database db, qint64 target)
{
    bool ready = false;
    Subscription subscription = db.document("counters/c").watch(
        [&](const DocumentSnapshot &snapshot) {
            if (!ready) {
                ready = true;
                say("ready");
            }
            if (snapshot.data.value("n") == Value(target)) {
                say("seen " + QByteArray::number(target));
                QCoreApplication::exit(0);
            }
        },
        [](const DbError &error) {
            say(QByteArray("error ") + error.what());
            QCoreApplication::exit(2);
        });
    QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 64;
    Database db(sqlite::SqliteEngine::forFile(args[2]));
    try {
        if (args[1] == "sales")
            return QCoro::waitFor(reporting(sales(db)));
        if (args[1] == "increment" && args.size() > 3)
            return QCoro::waitFor(reporting(increment(db, args[3].toInt())));
        if (args[1] == "rewrite" && args.size() > 3)
            return QCoro::waitFor(reporting(rewrite(db, args[3].toLongLong())));
        if (args[1] == "watch" && args.size() > 3)
            return watch(db, args[3].toLongLong());
    } catch (const std::exception &error) {
        say(QByteArray("error ") + error.what());
        return 3;
    }
    return 64;
}
