// Ends its application while the embedded engine's snapshots are still queued to it, then
// prints "exited". A process that never prints it hung in Qt's teardown.
//   listener_exit_child dropped FILE    the listeners are dropped just before the application
//   listener_exit_child outliving FILE  a listener is dropped after the application is gone
//   listener_exit_child deferred FILE   the listeners' state is released with deleteLater
#include "plugins/document_db/database.h"
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>
#include <memory>
#include <thread>

using namespace zelvanor;
using namespace zelvanor::docdb;

namespace {

QCoro::Task<void> setCount(Database db, qint64 n)
{
    const DocumentReference item = db.document("items/a");
    const Map data{{"n", n}};
    co_await item.set(data);
}

// Commits from a thread of its own while this one is blocked: every commit leaves a snapshot
// queued here for each listener.
void commitElsewhere(const Database &db, int count)
{
    std::thread committer([db, count] {
        for (int i = 1; i <= count; ++i)
            QCoro::waitFor(setCount(db, i));
    });
    committer.join();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 64;
    const QByteArray mode = argv[1];
    const QString file = QString::fromLocal8Bit(argv[2]);
    Subscription outliving;
    {
        QCoreApplication app(argc, argv);
        Database db(sqlite::SqliteEngine::forFile(file));
        std::shared_ptr<QObject> state;
        if (mode == "deferred")
            state = std::shared_ptr<QObject>(new QObject, [](QObject *o) { o->deleteLater(); });
        Subscription query =
            db.collection("items").watch([state](const QuerySnapshot &) {}, {});
        Subscription document =
            db.document("items/a").watch([state](const DocumentSnapshot &) {}, {});
        state.reset();
        commitElsewhere(db, 3);
        if (mode == "outliving")
            outliving = std::move(query);
    }
    outliving.cancel();
    std::puts("exited");
    std::fflush(stdout);
    return 0;
}
