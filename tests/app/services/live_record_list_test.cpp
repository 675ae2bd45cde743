#include "app/services/live_record_list.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <optional>

using namespace zelvanor;
using docdb::DocumentChange;

namespace {

const docdb::Path kInvoices = docdb::Path::parse(QStringLiteral("stores/s/invoices"));

// A stored invoice as the engine would report it: recognisable by its total.
struct Stored
{
    double total;
    std::optional<qint64> createdAt; // seconds; none for an undated document
    qint64 written;                  // its update time
};

docdb::DocumentSnapshot snapshotOf(const QString &id, const Stored &stored)
{
    Invoice invoice;
    // Lines of their own: equal lines would share one list across invoices.
    invoice.items = {InvoiceItem{id, QStringLiteral("شاي"), stored.total, 1, 1}};
    invoice.total = stored.total;
    docdb::Map data = invoice.toDoc();
    if (stored.createdAt)
        data[QStringLiteral("createdAt")] = docdb::Timestamp{*stored.createdAt, 0};
    else
        data.remove(QStringLiteral("createdAt"));
    return {kInvoices.child(id), true, data, docdb::Timestamp{stored.written, 0}};
}

// The totals in the list's order, worked out without the list: newest first, equal times by
// id from the last, undated documents at the end.
// `count` invoices i0000, i0001, … with totals 0, 1, …, in the shop and in its first snapshot,
// listed as added there when `asChanges`.
void fillShop(QMap<QString, Stored> &shop, docdb::QuerySnapshot &snapshot, int count,
              bool asChanges)
{
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("i%1").arg(i, 4, 10, QLatin1Char('0'));
        shop.insert(id, {double(i), 1'000'000 + i, 0});
        snapshot.documents.append(snapshotOf(id, shop[id]));
        if (asChanges)
            snapshot.changes.append(
                {docdb::DocumentChange::Type::Added, snapshot.documents.last(), -1, i});
    }
}

QList<double> expectedTotals(const QMap<QString, Stored> &shop)
{
    QStringList ids = shop.keys();
    std::sort(ids.begin(), ids.end(), [&](const QString &a, const QString &b) {
        const auto ta = shop[a].createdAt, tb = shop[b].createdAt;
        if (ta.has_value() != tb.has_value())
            return ta.has_value();
        if (ta && *ta != *tb)
            return *ta > *tb;
        return a > b;
    });
    QList<double> totals;
    for (const QString &id : ids)
        totals.append(shop[id].total);
    return totals;
}

QList<double> totalsOf(const QList<Invoice> &list)
{
    QList<double> totals;
    for (const Invoice &invoice : list)
        totals.append(invoice.total);
    return totals;
}

qsizetype sharedRecords(const QList<Invoice> &a, const QList<Invoice> &b)
{
    QSet<const InvoiceItem *> lines;
    for (const Invoice &invoice : b)
        lines.insert(invoice.items.constData());
    return std::count_if(a.cbegin(), a.cend(), [&](const Invoice &invoice) {
        return lines.contains(invoice.items.constData());
    });
}

struct Step
{
    const char *name;
    DocumentChange::Type type;
    QString id;
    Stored stored;
    bool reportedWithoutChanges = false; // the list reads the whole snapshot again
};

// What the listener keeps of the lists it gets.
enum class Keeps { theLatest, every, none };

} // namespace

TEST(LiveRecordListTest, EachChangeGivesTheRightListAndLeavesTheKeptListsAsTheyWere)
{
    // Long enough for the list to keep a spare copy made on another thread.
    constexpr int kCount = 5000;
    const Step steps[] = {
        {"a new sale", DocumentChange::Type::Added, "new1", {1e6, 2'000'000, 1}},
        {"a sale edited to a new time", DocumentChange::Type::Modified, "i0100", {555, 3, 2}},
        {"a sale removed", DocumentChange::Type::Removed, "i2000", {}},
        {"an undated sale", DocumentChange::Type::Added, "new2", {777, std::nullopt, 3}},
        {"a sale at an existing time", DocumentChange::Type::Added, "i1500b", {888, 1'001'500, 4}},
        {"another new sale", DocumentChange::Type::Added, "new3", {999, 2'000'001, 5}},
        {"a sale rewritten, reported without changes",
         DocumentChange::Type::Modified,
         "i0200",
         {4242, 1'000'200, 6},
         true},
        {"a sale after a full reading", DocumentChange::Type::Added, "new4", {111, 2'000'002, 7}},
        {"a sale removed after a full reading", DocumentChange::Type::Removed, "i4000", {}},
    };
    for (const Keeps keeps : {Keeps::theLatest, Keeps::every, Keeps::none}) {
        SCOPED_TRACE(keeps == Keeps::theLatest ? "the latest kept"
                     : keeps == Keeps::every   ? "every list kept"
                                               : "no list kept");
        QMap<QString, Stored> shop;
        docdb::QuerySnapshot snapshot;
        fillShop(shop, snapshot, kCount, true);
        LiveRecordList<Invoice> list(&Invoice::fromDoc, docdb::Direction::Descending);
        QList<QList<Invoice>> kept;
        QList<QList<double>> keptTotals;
        QList<Invoice> previous;
        {
            const QList<Invoice> first = list.apply(snapshot);
            ASSERT_EQ(totalsOf(first), expectedTotals(shop));
            if (keeps != Keeps::none) {
                previous = first;
                kept.append(first);
                keptTotals.append(totalsOf(first));
            }
        }

        for (const Step &step : steps) {
            SCOPED_TRACE(step.name);
            const docdb::DocumentSnapshot changed = snapshotOf(step.id, step.stored);
            if (step.type == DocumentChange::Type::Removed)
                shop.remove(step.id);
            else
                shop.insert(step.id, step.stored);
            snapshot.documents.clear();
            for (auto it = shop.cbegin(); it != shop.cend(); ++it)
                snapshot.documents.append(snapshotOf(it.key(), it.value()));
            snapshot.changes.clear();
            if (!step.reportedWithoutChanges)
                snapshot.changes = {{step.type, changed, -1, -1}};

            if (keeps == Keeps::theLatest) {
                // Only the list before this change: the one before that is free to reuse.
                kept = {previous};
                keptTotals = {totalsOf(previous)};
            }
            QList<double> totals;
            {
                const QList<Invoice> current = list.apply(snapshot);
                totals = totalsOf(current);
                if (keeps != Keeps::none) {
                    const qsizetype unchanged =
                        current.size() - (step.type == DocumentChange::Type::Removed ? 0 : 1);
                    EXPECT_EQ(sharedRecords(current, previous), unchanged);
                    if (keeps == Keeps::every) {
                        kept.append(current);
                        keptTotals.append(totals);
                    }
                    previous = current;
                }
            }
            EXPECT_EQ(totals, expectedTotals(shop));
            for (qsizetype k = 0; k < kept.size(); ++k)
                EXPECT_EQ(totalsOf(kept[k]), keptTotals[k]) << "list " << k;
        }
    }
}

TEST(LiveRecordListTest, ASnapshotWithoutChangesIsDecodedAgainSharingUnchangedRecords)
{
    QMap<QString, Stored> shop{{"a", {1, 10, 1}}, {"b", {2, 20, 1}}, {"c", {3, 30, 1}}};
    docdb::QuerySnapshot snapshot;
    for (auto it = shop.cbegin(); it != shop.cend(); ++it)
        snapshot.documents.append(snapshotOf(it.key(), it.value()));
    LiveRecordList<Invoice> list(&Invoice::fromDoc, docdb::Direction::Descending);
    const QList<Invoice> first = list.apply(snapshot);

    // "b" rewritten with a new total: only its write time tells it apart.
    shop["b"] = {22, 20, 2};
    snapshot.documents[1] = snapshotOf("b", shop["b"]);
    const QList<Invoice> second = list.apply(snapshot);
    EXPECT_EQ(totalsOf(second), (QList<double>{3, 22, 1}));
    EXPECT_EQ(sharedRecords(second, first), 2);
    EXPECT_EQ(totalsOf(first), (QList<double>{3, 2, 1}));
}

// A long list has room at both ends: the first changes after a reading move no record to a new
// block, which would stall the screens while the system hands the new memory over.
TEST(LiveRecordListTest, TheFirstChangesAtEitherEndOfALongListMoveNoRecord)
{
    constexpr int kCount = 5000;
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "a listener keeps the current list" : "no list kept");
        QMap<QString, Stored> shop;
        docdb::QuerySnapshot snapshot;
        fillShop(shop, snapshot, kCount, false);
        auto add = [&](const QString &id, const Stored &stored) {
            shop.insert(id, stored);
            snapshot.documents.append(snapshotOf(id, stored));
            snapshot.changes = {{DocumentChange::Type::Added, snapshot.documents.last(), -1, -1}};
        };
        LiveRecordList<Invoice> list(&Invoice::fromDoc, docdb::Direction::Descending);
        const QList<Invoice> &current = list.apply(snapshot);
        const Invoice *start = current.constData();
        // The spare copy made meanwhile on another thread lets go of the list once made.
        const auto spareMade = [] { QThreadPool::globalInstance()->waitForDone(); };
        spareMade();
        if (!kept) {
            add("new", {1e6, 2'000'000, 1}); // the newest: at the front
            list.apply(snapshot);
            EXPECT_EQ(current.constData(), start - 1);
            add("undated", {7, std::nullopt, 2}); // undated: at the end
            list.apply(snapshot);
            EXPECT_EQ(current.constData(), start - 1);
        } else {
            QList<Invoice> held = current;
            add("new", {1e6, 2'000'000, 1});
            held = list.apply(snapshot); // made from the spare copy
            spareMade();
            add("newer", {1e6, 2'000'001, 2});
            held = list.apply(snapshot); // the first list, brought up to date
            EXPECT_EQ(held.constData(), start - 2);
        }
        EXPECT_EQ(totalsOf(current), expectedTotals(shop));
    }
}

TEST(LiveRecordListTest, InvoicesWithEqualLinesShareOneListOfLines)
{
    const auto withLines = [](const QString &id, const QList<InvoiceItem> &lines) {
        Invoice invoice;
        invoice.items = lines;
        invoice.total = 1;
        docdb::Map data = invoice.toDoc();
        data.remove(QStringLiteral("createdAt"));
        return docdb::DocumentSnapshot{kInvoices.child(id), true, data, docdb::Timestamp{1, 0}};
    };
    const InvoiceItem tea{QStringLiteral("p1"), QStringLiteral("شاي"), 250, 200, 1};
    InvoiceItem twoTeas = tea;
    twoTeas.qty = 2;
    InvoiceItem dearerTea = tea;
    dearerTea.price = 300;
    docdb::QuerySnapshot snapshot;
    snapshot.documents = {withLines("a", {tea}), withLines("b", {tea}), withLines("c", {twoTeas}),
                          withLines("d", {dearerTea}), withLines("e", {tea, twoTeas}),
                          withLines("f", {tea, twoTeas}), withLines("g", {})};
    LiveRecordList<Invoice> list(&Invoice::fromDoc, docdb::Direction::Ascending);
    const QList<Invoice> invoices = list.apply(snapshot);
    ASSERT_EQ(invoices.size(), 7);
    const auto lines = [&](qsizetype i) { return invoices[i].items.constData(); };
    EXPECT_EQ(lines(0), lines(1));
    EXPECT_NE(lines(0), lines(2));
    EXPECT_NE(lines(0), lines(3));
    EXPECT_EQ(lines(4), lines(5));
    EXPECT_NE(lines(4), lines(0));
    EXPECT_EQ(invoices[3].items, QList<InvoiceItem>{dearerTea});
    EXPECT_EQ(invoices[4].items, (QList<InvoiceItem>{tea, twoTeas}));
    EXPECT_TRUE(invoices[6].items.isEmpty());
}
