// The expenses page on the big shop (benchmarks/support/big_shop.h): from an expense written
// through the service until the page's figures hold it, and the figures of the whole list alone.
#include "app/screens/expenses/expenses_screen.h"
#include "app/services/store_data_service.h"
#include "benchmarks/support/big_shop.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zelvanor;

namespace {

using bench::BigShop;

// The page, shown, with the shop's whole list in its figures.
struct ShownPage
{
    static ShownPage &instance()
    {
        if (!held())
            held() = std::make_unique<ShownPage>();
        return *held();
    }
    // The page is a widget: it goes before the application does.
    static void release() { held().reset(); }
    static std::unique_ptr<ShownPage> &held()
    {
        static std::unique_ptr<ShownPage> page;
        return page;
    }

    ShownPage()
    {
        screen.resize(1280, 900);
        screen.show();
        settle([this] { return screen.state().status() == ExpensesScreenState::Status::ready; });
    }

    bool holds(const QString &id) const
    {
        const QList<Expense> &month = screen.shownFigures().monthList;
        return !month.isEmpty() && month.first().id == id;
    }

    template<class Done> static void settle(Done done)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            5);
    }

    BigShop &big = BigShop::instance();
    StoreDataService service{big.storeId()};
    ExpensesScreen screen{big.storeId()};
};

// Timed from the call that writes the expense until the page's figures hold it; the deletion
// that keeps the list at its size is not timed.
void BM_CommittedExpenseToFigures(benchmark::State &state)
{
    ShownPage &page = ShownPage::instance();
    const qsizetype listed = page.screen.state().expenses().size();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString id = QCoro::waitFor(
            page.service.addExpense(ExpenseCategory::other, QStringLiteral("قياس"), 1000));
        const qint64 committed = timer.nsecsElapsed();
        ShownPage::settle([&] { return page.holds(id); });
        const qint64 shown = timer.nsecsElapsed();
        state.SetIterationTime(double(shown) * 1e-9);
        state.counters["commit_ms"] += double(committed) * 1e-6;
        state.counters["after_commit_ms"] += double(shown - committed) * 1e-6;

        QCoro::waitFor(page.service.deleteExpense(id));
        ShownPage::settle([&] { return page.screen.state().expenses().size() == listed; });
    }
    state.counters["commit_ms"] /= double(state.iterations());
    state.counters["after_commit_ms"] /= double(state.iterations());
    state.counters["expenses"] = double(listed);
    state.counters["month"] = double(page.screen.shownFigures().count);
}
BENCHMARK(BM_CommittedExpenseToFigures)->Unit(benchmark::kMillisecond)->UseManualTime();

// The figures of the whole list, as each delivery recomputes them.
void BM_FiguresOfTheWholeList(benchmark::State &state)
{
    ShownPage &page = ShownPage::instance();
    const QList<Expense> expenses = page.screen.state().expenses();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpensesScreenState::figuresAt(expenses, now).count);
    state.counters["expenses"] = double(expenses.size());
}
BENCHMARK(BM_FiguresOfTheWholeList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShownPage::release();
    return 0;
}
