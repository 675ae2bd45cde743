// The message threads: a thread of 10,000 messages and the big shop's own opened in their view,
// and the administrator's messages page over 500 shops, each row with its own live count, all
// timed from construction to the first full frame (every row or count in, the list at its end).
#include "app/models/store.h"
#include "app/screens/admin/admin_messages_screen.h"
#include "app/screens/admin/store_threads_model.h"
#include "app/widgets/chat_list_view.h"
#include "app/widgets/chat_thread_view.h"
#include "benchmarks/support/big_shop.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zelvanor;

namespace {

// The busy shop's thread length; `fill` writes it in 10 batches of 1000.
constexpr int kThreadMessages = 10000;
constexpr int kShops = 500;
// Unread messages per shop; the admin page's counts are checked against this number.
constexpr int kMessagesPerShop = 3;
const QString kBusyShop = QStringLiteral("busy");

// Tells when a widget first paints while the state it should show holds (the first frame
// of it).
class FirstFrameOf : public QObject
{
public:
    // Filters the widget's own events. On each Paint the predicate is checked, until the first
    // time it holds.
    FirstFrameOf(QWidget *widget, std::function<bool()> shows) : m_shows(std::move(shows))
    {
        widget->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted && m_shows())
            painted = true;
        // Never consumes the event, so the paint goes ahead as usual.
        return false;
    }

private:
    std::function<bool()> m_shows;
};

// Runs the event loop in slices of at most 5 ms until `done` holds. It returns false once the
// deadline passes; for example, 20 seconds gives a 20000 ms deadline.
bool spinUntil(const std::function<bool()> &done, int seconds = 60)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // WaitForMoreEvents lets the thread sleep between events instead of spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The big shop, and beside it, filled once for the whole run: a shop with a long thread, and
// 500 more shops with a few unread messages each.
struct Threads
{
    // `fill` runs here, and `instance` keeps one object, so the data is written once per process.
    Threads() : shop(bench::BigShop::instance()), db(shop.db()) { fill(); }

    // createdAt is 1700000000 + n seconds, so the time order follows n. Both read flags are true,
    // so these messages count as read.
    static docdb::Map message(int n, bool fromAdmin)
    {
        return {{"text", QStringLiteral("رسالة رقم %1 عن الطلبية والبضاعة الواصلة اليوم").arg(n)},
                {"fromAdmin", fromAdmin},
                {"senderName", fromAdmin ? QStringLiteral("المدير") : QStringLiteral("صاحب المحل")},
                {"readByAdmin", true},
                {"readByStore", true},
                {"createdAt", docdb::Timestamp{1700000000 + n, 0}}};
    }

    void fill()
    {
        const QString thread = "stores/" + kBusyShop + "/messages/";
        for (int start = 0; start < kThreadMessages; start += 1000) {
            docdb::WriteBatch batch = db.batch();
            for (int n = start; n < start + 1000; ++n)
                batch.set(db.document(thread + QString::number(n)), message(n, n % 3 == 0));
            QCoro::waitFor(batch.commit());
        }
        docdb::WriteBatch shops = db.batch();
        for (int s = 0; s < kShops; ++s) {
            Store store;
            // Ids are padded to three digits: s = 7 gives shop007, and the ids run from shop000 to
            // shop499.
            store.id = QStringLiteral("shop%1").arg(s, 3, 10, QLatin1Char('0'));
            store.storeName = QStringLiteral("محل رقم %1").arg(s);
            docdb::Map data = store.toDoc(QStringLiteral("admin"));
            data.insert("createdAt", docdb::Timestamp{1700000000 + s, 0});
            shops.set(db.document("stores/" + store.id), data);
            for (int m = 0; m < kMessagesPerShop; ++m) {
                docdb::Map unread = message(m, false);
                // Only the admin's read flag is cleared, so each of these messages counts as
                // unread on the admin page.
                unread.insert("readByAdmin", false);
                shops.set(db.document("stores/" + store.id + "/messages/m" + QString::number(m)),
                          unread);
            }
        }
        QCoro::waitFor(shops.commit());
        // Read back from the collection, so the count covers every store the database holds, not
        // only the 500 written here.
        storeCount = int(QCoro::waitFor(db.collection(QStringLiteral("stores")).get()).size());
    }

    static Threads &instance()
    {
        static Threads threads;
        return threads;
    }

    bench::BigShop &shop;
    docdb::Database &db;
    int storeCount = 0; // the big shop's own and the 500
};

// What the list showed at each of its frames.
class FramesOf : public QObject
{
public:
    struct Frame
    {
        qint64 ns;
        int rows;
        QString lastText;
        bool atEnd;
    };

    FramesOf(QListView *list, const QElapsedTimer &clock) : m_list(list), m_clock(clock)
    {
        list->viewport()->installEventFilter(this);
    }
    std::vector<Frame> frames;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const QAbstractItemModel *model = m_list->model();
        const int rows = model->rowCount();
        const QScrollBar *bar = m_list->verticalScrollBar();
        // atEnd needs a scrollable list; a list that fits without a scroll bar is never at its
        // end.
        frames.push_back({m_clock.nsecsElapsed(), rows,
                          rows ? model->index(rows - 1, 0).data().toString() : QString(),
                          bar->maximum() > 0 && bar->value() == bar->maximum()});
        return false;
    }

private:
    QListView *m_list;
    const QElapsedTimer &m_clock;
};

// From the view's construction to its first frame at the newest message (the thread's end,
// filling the view), and to the first frame with the whole thread in, at its end.
void openThread(benchmark::State &state, const QString &storeId, int messages)
{
    // Sums the whole-thread times. The counter below divides by the iteration count, giving the
    // mean per iteration.
    double wholeMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ChatThreadView view(storeId, false, QStringLiteral("صاحب المحل"));
        view.resize(900, 640);
        QListView *list = view.messageList();
        FramesOf frames(list, clock);
        view.show();
        // A frame counts as whole when every message is in and the list shows its end.
        const auto whole = [&](const FramesOf::Frame &f) { return f.rows == messages && f.atEnd; };
        const bool shown = spinUntil(
            [&] { return std::any_of(frames.frames.cbegin(), frames.frames.cend(), whole); }, 20);
        if (!shown) {
            state.SkipWithError("the thread never showed at its end");
            break;
        }
        const auto full = std::find_if(frames.frames.cbegin(), frames.frames.cend(), whole);
        // The earliest frame at the end that already shows the whole thread's last message. The
        // full frame itself matches, so this is always found, at or before `full`.
        const auto newest =
            std::find_if(frames.frames.cbegin(), frames.frames.cend(),
                         [&](const auto &f) { return f.atEnd && f.lastText == full->lastText; });
        // The reported manual time is the time to the newest message, not to the whole thread.
        state.SetIterationTime(double(newest->ns) / 1e9);
        wholeMs += double(full->ns) / 1e6;
        std::fprintf(stderr,
                     "open: the newest at the end in %.1f ms, the whole thread in %.1f ms\n",
                     newest->ns / 1e6, full->ns / 1e6);
    }
    state.counters["whole_thread_ms"] =
        benchmark::Counter(wholeMs, benchmark::Counter::kAvgIterations);
    state.SetLabel("to the first frame at the newest message");
}

void BM_OpenThreadOf10000Messages(benchmark::State &state)
{
    // The first call fills the shared data here, outside the manually timed part.
    Threads::instance();
    openThread(state, kBusyShop, kThreadMessages);
}
BENCHMARK(BM_OpenThreadOf10000Messages)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_OpenTheBigShopsThread(benchmark::State &state)
{
    bench::BigShop &shop = Threads::instance().shop;
    openThread(state, shop.storeId(), shop.sizes().messages);
}
BENCHMARK(BM_OpenTheBigShopsThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_AdminMessagesPageOf500Shops(benchmark::State &state)
{
    Threads::instance();
    AuthService auth;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        AdminMessagesScreen page(auth, QStringLiteral("المدير"), {});
        page.resize(1100, 720);
        const AdminMessagesState &shops = page.model().state();
        FirstFrameOf frame(page.list()->viewport(), [&] {
            // The page is complete only when it lists every store and each shopNNN row shows
            // exactly 3 unread.
            if (shops.stores().size() != Threads::instance().storeCount)
                return false;
            for (const Store &store : shops.stores()) {
                // Stores outside the shopNNN set, such as the big shop, take part in the row count
                // but not in the unread check.
                if (store.id.startsWith(QLatin1String("shop")) &&
                    shops.unreadCount(store.id) != kMessagesPerShop)
                    return false;
            }
            return true;
        });
        page.show();
        const bool shown = spinUntil([&] { return frame.painted; }, 20);
        // The time is set even when the wait timed out, before the iteration is marked as skipped.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!shown)
            state.SkipWithError("the page never showed every count");
    }
    state.SetLabel("to the first frame with every row's count");
}
BENCHMARK(BM_AdminMessagesPageOf500Shops)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
