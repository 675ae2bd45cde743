// Filter-as-you-type over 100,000 products: one keystroke is the search text changing, the
// catalogue rows being recomputed and the visible grid repainted; the goal is one frame (16 ms).
#include "app/screens/sales/catalogue_area.h"
#include "app/screens/sales/catalogue_grid_view.h"
#include "app/screens/sales/sales_screen_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <random>

using namespace zelvanor;

namespace {

constexpr int kProducts = 100'000;

QList<Product> bigShop()
{
    const QStringList brands = {QStringLiteral("TP-Link"), QStringLiteral("Huawei"),
                                QStringLiteral("Samsung"), QStringLiteral("راوتر"),
                                QStringLiteral("موبايل"),  QStringLiteral("شاحن"),
                                QStringLiteral("Xiaomi"),  QStringLiteral("كيبل")};
    const QStringList kinds = {QStringLiteral("Archer"), QStringLiteral("Galaxy"),
                               QStringLiteral("مودم"),   QStringLiteral("Redmi"),
                               QStringLiteral("سويچ"),   QStringLiteral("Nova")};
    const QStringList categories = {QStringLiteral("راوترات"), QStringLiteral("موبايل"),
                                    QStringLiteral("حاسبات"), QStringLiteral("صيانة انترنيت"),
                                    QStringLiteral("اخرى")};
    std::mt19937 random(7);
    QList<Product> products;
    products.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
        Product p;
        p.id = QStringLiteral("p%1").arg(i);
        p.name = QStringLiteral("%1 %2 %3")
                     .arg(brands[random() % brands.size()], kinds[random() % kinds.size()])
                     .arg(random() % 10'000);
        p.category = categories[random() % categories.size()];
        p.price = 250 * (1 + random() % 400);
        p.cost = p.price * 0.7;
        p.quantity = static_cast<qint64>(random() % 50) - 5;
        products.append(std::move(p));
    }
    return products;
}

const QList<Product> &shop()
{
    static const QList<Product> products = bigShop();
    return products;
}

const QString kTyped = QStringLiteral("samsung galaxy 12");

// Seconds per keystroke of the timed part (printed with SI prefixes: 1.2m = 1.2 ms).
void perKeystroke(benchmark::State &bench, qint64 keystrokes)
{
    bench.counters["s_per_keystroke"] = benchmark::Counter(
        static_cast<double>(keystrokes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Rows only: each keystroke extends the query, as a cashier types.
void typeAhead(benchmark::State &bench, SalesScreenState::SortMode mode, bool category)
{
    SalesScreenState state(QStringLiteral("s"), {}, {});
    state.setProducts(shop());
    state.setSortMode(mode);
    if (category)
        state.setCategory(QStringLiteral("موبايل"));
    state.catalogueRows(); // the sort order is built once per delivery
    qint64 keystrokes = 0;
    for (auto _ : bench) {
        for (qsizetype n = 1; n <= kTyped.size(); ++n) {
            state.setQuery(kTyped.left(n));
            benchmark::DoNotOptimize(state.catalogueRows().size());
            ++keystrokes;
        }
        bench.PauseTiming();
        state.setQuery({});
        state.catalogueRows();
        bench.ResumeTiming();
    }
    perKeystroke(bench, keystrokes);
}

void BM_TypeAhead(benchmark::State &bench)
{
    typeAhead(bench, SalesScreenState::SortMode::none, false);
}
void BM_TypeAheadSortedByPrice(benchmark::State &bench)
{
    typeAhead(bench, SalesScreenState::SortMode::priceLowHigh, false);
}
void BM_TypeAheadInACategory(benchmark::State &bench)
{
    typeAhead(bench, SalesScreenState::SortMode::qtyHighLow, true);
}

// The worst keystroke: the query changes in a way that cannot narrow (a letter erased, a
// different word), so every name is tested again.
void BM_FullRescan(benchmark::State &bench)
{
    SalesScreenState state(QStringLiteral("s"), {}, {});
    state.setProducts(shop());
    state.setSortMode(SalesScreenState::SortMode::priceHighLow);
    state.catalogueRows();
    const QStringList queries = {QStringLiteral("a"), QStringLiteral("sa"), QStringLiteral("ر"),
                                 QStringLiteral("12"), QStringLiteral("")};
    qsizetype at = 0;
    for (auto _ : bench) {
        state.setQuery(queries[at++ % queries.size()]);
        benchmark::DoNotOptimize(state.catalogueRows().size());
    }
}

// A whole keystroke as the screen does it: the search field's edit, the rows, the model's
// reset and a synchronous repaint of the visible grid.
void BM_KeystrokeWithGridRepaint(benchmark::State &bench)
{
    SalesScreenState state(QStringLiteral("s"), {}, {});
    state.setProducts(shop());
    sales::CatalogueArea area(state);
    area.resize(1000, 760);
    area.show();
    QApplication::processEvents();
    qint64 keystrokes = 0;
    for (auto _ : bench) {
        for (qsizetype n = 1; n <= kTyped.size(); ++n) {
            area.searchField()->setText(kTyped.left(n));
            area.grid()->viewport()->repaint();
            ++keystrokes;
        }
        bench.PauseTiming();
        area.searchField()->clear();
        QApplication::processEvents();
        bench.ResumeTiming();
    }
    perKeystroke(bench, keystrokes);
}

// Scrolling the unfiltered grid of 100,000 tiles by one step, repainted at once.
void BM_GridScrollStep(benchmark::State &bench)
{
    SalesScreenState state(QStringLiteral("s"), {}, {});
    state.setProducts(shop());
    sales::CatalogueArea area(state);
    area.resize(1000, 760);
    area.show();
    QApplication::processEvents();
    QScrollBar *bar = area.grid()->verticalScrollBar();
    int value = 0;
    for (auto _ : bench) {
        value = (value + 97) % std::max(1, bar->maximum());
        bar->setValue(value);
        area.grid()->viewport()->repaint();
    }
}

// A new delivery of the live list (after a sale elsewhere): names lower-cased again.
void BM_Delivery(benchmark::State &bench)
{
    SalesScreenState state(QStringLiteral("s"), {}, {});
    for (auto _ : bench) {
        state.setProducts(shop());
        benchmark::DoNotOptimize(state.catalogueRows().size());
    }
}

} // namespace

BENCHMARK(BM_TypeAhead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAheadSortedByPrice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAheadInACategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRescan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWithGridRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delivery)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    application.setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
