#include "app/screens/inventory/inventory_order_worker.h"
#include "app/screens/inventory/inventory_screen_state.h"
#include "app/screens/inventory/inventory_table.h"

#include <QApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>

using namespace zelvanor;

namespace {

// 100,000 products over the five categories, names like a real shop's.
QList<Product> bigShop()
{
    static const QStringList categories = {"راوترات", "موبايل", "حاسبات", "صيانة انترنيت", "اخرى"};
    static const QStringList words = {"راوتر", "موبايل", "شاحن", "كيبل", "لابتوب", "سماعة", "Samsung",
                                      "TP-Link", "HP", "Huawei"};
    QList<Product> products;
    products.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        Product p;
        p.id = QString::number(i);
        p.name = words[i % words.size()] + ' ' + words[(i / 7) % words.size()] + ' ' +
                 QString::number(i);
        p.category = categories[i % categories.size()];
        p.quantity = (i * 37) % 200;
        p.price = 1000 + (i * 7919) % 500000;
        p.createdAt = QDateTime::fromSecsSinceEpoch(1700000000 + i);
        products.append(p);
    }
    return products;
}

// Typing "راوتر 12" one character at a time: each keystroke filters and refills the model.
void BM_SearchAsYouType(benchmark::State &state)
{
    InventoryScreenState screen;
    screen.setProducts(bigShop());
    (void)screen.entries();
    InventoryTableModel model;
    const QString query = QStringLiteral("راوتر 12");
    int keystroke = 0;
    for (auto _ : state) {
        screen.setQuery(query.left(keystroke % query.size() + 1));
        model.setEntries(screen.entries());
        benchmark::DoNotOptimize(model.rowCount());
        ++keystroke;
    }
    state.SetLabel("per keystroke, 100000 products");
}
BENCHMARK(BM_SearchAsYouType)->Unit(benchmark::kMillisecond);

// A tap on a column header: resort the whole list and refill the model.
void BM_Resort(benchmark::State &state)
{
    InventoryScreenState screen;
    screen.setProducts(bigShop());
    InventoryTableModel model;
    const InventorySortField field = InventorySortField(state.range(0));
    for (auto _ : state) {
        screen.toggleSort(field);
        model.setEntries(screen.entries());
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_Resort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first tap on a column: nothing sorted before, the whole sort.
void BM_FirstSortOfANewList(benchmark::State &state)
{
    const QList<Product> products = bigShop();
    InventoryTableModel model;
    const InventorySortField field = InventorySortField(state.range(0));
    for (auto _ : state) {
        InventoryScreenState screen;
        screen.setProducts(products);
        screen.toggleSort(field);
        model.setEntries(screen.entries());
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FirstSortOfANewList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first tap on a column once the orders made on a pool thread as the list arrived are in
// (as the screen makes them); only the tap is timed.
void BM_FirstSortWithOrdersMadeAhead(benchmark::State &state)
{
    const QList<Product> products = bigShop();
    InventoryTableModel model;
    const InventorySortField field = InventorySortField(state.range(0));
    std::unique_ptr<InventoryScreenState> screen;
    QEventLoop loop;
    InventoryOrderWorker worker([&](InventoryReadyOrders orders) {
        for (auto &[f, positions] : orders.ascending)
            screen->adoptOrder(orders.generation, f, std::move(positions));
        loop.quit();
    });
    for (auto _ : state) {
        state.PauseTiming();
        screen = std::make_unique<InventoryScreenState>();
        screen->setProducts(products);
        model.setEntries(screen->entries()); // the grouped view the list arrives in
        worker.request(screen->generation(), screen->sharedProducts(), screen->ordersToMake());
        loop.exec();
        if (!screen->hasOrder(field))
            state.SkipWithError("the order made ahead was not taken");
        state.ResumeTiming();

        screen->toggleSort(field);
        model.setEntries(screen->entries());
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FirstSortWithOrdersMadeAhead)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Two live lists as two snapshots deliver them (their texts apart in memory): the second has
// one product sold, one renamed, one added and one removed.
const std::array<QList<Product>, 2> &twoSnapshots()
{
    static const std::array<QList<Product>, 2> snapshots = [] {
        QList<Product> later = bigShop();
        later[5].quantity -= 1;
        later[10].name = QStringLiteral("كيبل جديد");
        later.removeAt(500);
        Product added = later[0];
        added.id = QStringLiteral("new");
        added.name = QStringLiteral("شاحن سريع");
        later.prepend(added);
        return std::array<QList<Product>, 2>{bigShop(), later};
    }();
    return snapshots;
}

// New live lists, one after the other, while the table is sorted by a column or grouped.
void runNewSnapshots(benchmark::State &state, std::optional<InventorySortField> field)
{
    const auto &snapshots = twoSnapshots();
    InventoryScreenState screen;
    screen.setProducts(snapshots[1]);
    if (field)
        screen.toggleSort(*field);
    (void)screen.entries();
    InventoryTableModel model;
    int next = 0;
    for (auto _ : state) {
        screen.setProducts(snapshots[next]);
        model.setEntries(screen.entries());
        benchmark::DoNotOptimize(model.rowCount());
        next = 1 - next;
    }
}

void BM_NewSnapshotSorted(benchmark::State &state)
{
    runNewSnapshots(state, InventorySortField(state.range(0)));
}
BENCHMARK(BM_NewSnapshotSorted)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_NewSnapshotGrouped(benchmark::State &state)
{
    runNewSnapshots(state, std::nullopt);
}
BENCHMARK(BM_NewSnapshotGrouped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
