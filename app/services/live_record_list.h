#pragma once

#include "app/models/debt_payment.h"
#include "app/models/inventory_log.h"
#include "app/models/invoice.h"
#include "engine/subscription.h"
#include "plugins/document_db/database.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zelvanor {

// Receives each new list of a live query.
template<class Record> using RecordListHandler = std::function<void(const QList<Record> &)>;
// A listener's failure (a docdb::DbError) or a document that cannot be read
// (a fields::RecordReadError); the list has no value until the next delivery.
using ListErrorHandler = std::function<void(const std::exception &error)>;

// Where a document sorts in a list ordered by createdAt: a document without a stored time
// (not yet confirmed, or written without one) counts as the earliest possible time.
struct RecordSortKey
{
    std::optional<docdb::Timestamp> createdAt;
    QString id;

    static RecordSortKey of(const docdb::DocumentSnapshot &document);
    // Ties (equal times) go by document id, in the list's direction.
    static int compare(const RecordSortKey &a, const RecordSortKey &b);
};

inline RecordSortKey RecordSortKey::of(const docdb::DocumentSnapshot &document)
{
    RecordSortKey key{std::nullopt, document.id()};
    const auto it = document.data.constFind(QStringLiteral("createdAt"));
    if (it != document.data.cend() && it->isTimestamp())
        key.createdAt = it->timestampValue();
    return key;
}

inline int RecordSortKey::compare(const RecordSortKey &a, const RecordSortKey &b)
{
    if (a.createdAt != b.createdAt) {
        if (!a.createdAt)
            return -1;
        if (!b.createdAt)
            return 1;
        return *a.createdAt < *b.createdAt ? -1 : 1;
    }
    return a.id.compare(b.id);
}

// One stored copy of each text seen: records that repeat a text (the seller's name on every sale)
// share it, so copying a list of them touches one reference count instead of one per record.
class TextPool
{
public:
    void share(QString &text)
    {
        if (text.isEmpty())
            return;
        const auto it = m_texts.constFind(text);
        if (it != m_texts.cend())
            text = *it;
        else
            m_texts.insert(text);
    }
    void share(std::optional<QString> &text)
    {
        if (text)
            share(*text);
    }
    // Equal lists of sale lines (the same products sold again) share one list, up to a bound.
    void share(QList<InvoiceItem> &lines)
    {
        if (lines.isEmpty())
            return;
        const auto it = m_lines.constFind(lines);
        if (it != m_lines.cend())
            lines = *it;
        else if (m_lines.size() < kMaxLineLists)
            m_lines.insert(lines);
    }

private:
    static constexpr qsizetype kMaxLineLists = 50000;
    QSet<QString> m_texts;
    QSet<QList<InvoiceItem>> m_lines;
};

// Which texts of a record repeat across many records; none by default.
template<class Record> void shareRepeatedTexts(Record &, TextPool &) {}

// The texts that repeat over years of sales and stock changes.
template<> inline void shareRepeatedTexts(Invoice &invoice, TextPool &pool)
{
    pool.share(invoice.items);
    pool.share(invoice.customerName);
    pool.share(invoice.customerPhone);
    pool.share(invoice.soldByName);
}
template<> inline void shareRepeatedTexts(InventoryLogEntry &entry, TextPool &pool)
{
    pool.share(entry.productId);
    pool.share(entry.productName);
    pool.share(entry.note);
}
template<> inline void shareRepeatedTexts(DebtPayment &payment, TextPool &pool)
{
    pool.share(payment.customerId);
    pool.share(payment.customerName);
}

// The decoded records of one live query, ordered by createdAt on the client. Each snapshot
// decodes only the documents that its changes name and shares every other record (implicitly
// shared values) with the previous list, so one new sale in a shop with years of invoices
// costs one decode and a merge, not a decode of every invoice. A listener that keeps each list
// (as a screen does) costs no copy of the records either: see commit().
template<class Record> class LiveRecordList
{
public:
    using Decode = Record (*)(const docdb::DocumentSnapshot &);

    LiveRecordList(Decode decode, docdb::Direction direction)
        : m_decode(decode), m_direction(direction)
    {
    }

    // The list for a snapshot; throws what decoding throws, after which the next snapshot is
    // decoded from scratch.
    const QList<Record> &apply(const docdb::QuerySnapshot &snapshot)
    {
        try {
            if (!m_valid || !applyChanges(snapshot))
                rebuild(snapshot);
        } catch (...) {
            clear();
            throw;
        }
        return m_records;
    }

private:
    struct Times
    {
        std::optional<docdb::Timestamp> createdAt;
        docdb::Timestamp updateTime;
    };

    struct Incoming
    {
        RecordSortKey key;
        const docdb::DocumentSnapshot *document;
    };

    // One step of a change: a removal (no record) or an insertion, at a position.
    struct Edit
    {
        qsizetype at;
        std::optional<Record> inserted;
    };

    static void applyEdit(QList<Record> &records, const Edit &edit)
    {
        if (edit.inserted)
            records.insert(edit.at, *edit.inserted);
        else
            records.removeAt(edit.at);
    }

    // Edits missed by an older list beyond this many cost more than the copy they save.
    static constexpr qsizetype kMaxMissedEdits = 256;
    // Shorter lists copy in well under a millisecond: no spare is worth its memory.
    static constexpr qsizetype kSpareFrom = 4096;
    // Room for this many more records at each end of a list that long: without it the first
    // change after a reading or a copy moves every record to a new block of memory, which the
    // system then hands over one page at a time, on the thread the screens run on.
    static constexpr qsizetype kRoom = 1024;

    static qsizetype roomFor(qsizetype n) { return n >= kSpareFrom ? kRoom : 0; }

    // A list of n records appended by `fill`, with room before and after them.
    template<class Fill> static QList<Record> withRoom(qsizetype n, Fill fill)
    {
        const qsizetype room = roomFor(n);
        QList<Record> records;
        records.reserve(n + 2 * room);
        records.resize(room);
        fill(records);
        // Removing the first records only moves the list's start: their place stays free.
        if (room > 0 && records.size() > room)
            records.remove(0, room);
        return records;
    }

    bool before(const RecordSortKey &a, const RecordSortKey &b) const
    {
        const int c = RecordSortKey::compare(a, b);
        return m_direction == docdb::Direction::Descending ? c > 0 : c < 0;
    }

    qsizetype lowerBound(const RecordSortKey &key) const
    {
        const auto it = std::lower_bound(
            m_keys.cbegin(), m_keys.cend(), key,
            [this](const RecordSortKey &a, const RecordSortKey &b) { return before(a, b); });
        return it - m_keys.cbegin();
    }

    Record decode(const docdb::DocumentSnapshot &document)
    {
        Record record = m_decode(document);
        shareRepeatedTexts(record, m_texts);
        return record;
    }

    void clear()
    {
        forgetOlder();
        dropSpare();
        m_valid = false;
        m_keys.clear();
        m_records.clear();
        m_times.clear();
    }

    // Merges the snapshot's changes into the previous list; false when they do not add up
    // to the snapshot (the caller then rebuilds).
    bool applyChanges(const docdb::QuerySnapshot &snapshot)
    {
        // An engine owes the changes of every snapshot after the first; without them only a
        // full comparison can tell what changed.
        if (snapshot.changes.isEmpty() && !snapshot.documents.isEmpty())
            return false;
        QList<qsizetype> dropped; // positions in the previous list
        QList<Incoming> incoming;
        QSet<QString> seen;
        for (const docdb::DocumentChange &change : snapshot.changes) {
            const QString id = change.document.id();
            if (seen.contains(id))
                return false;
            seen.insert(id);
            const auto old = m_times.constFind(id);
            const bool known = old != m_times.cend();
            if (known != (change.type != docdb::DocumentChange::Type::Added))
                return false;
            if (known) {
                const qsizetype at = lowerBound(RecordSortKey{old->createdAt, id});
                if (at >= qsizetype(m_keys.size()) || m_keys[size_t(at)].id != id)
                    return false;
                dropped.append(at);
            }
            if (change.type != docdb::DocumentChange::Type::Removed)
                incoming.append({RecordSortKey::of(change.document), &change.document});
        }
        if (qsizetype(m_keys.size()) - dropped.size() + incoming.size() !=
            snapshot.documents.size())
            return false;
        if (dropped.isEmpty() && incoming.isEmpty())
            return true;
        merge(std::move(dropped), std::move(incoming));
        return true;
    }

    // Edits in place: the keys never leave this object, so moving them costs no reference
    // counting; the records go through commit().
    void merge(QList<qsizetype> dropped, QList<Incoming> incoming)
    {
        std::sort(dropped.begin(), dropped.end());
        std::sort(incoming.begin(), incoming.end(),
                  [this](const Incoming &a, const Incoming &b) { return before(a.key, b.key); });
        // Decode first: a failure leaves the previous list untouched.
        QList<Record> decoded;
        decoded.reserve(incoming.size());
        for (const Incoming &in : incoming)
            decoded.append(decode(*in.document));

        QList<Edit> edits;
        edits.reserve(dropped.size() + incoming.size());
        for (qsizetype i = dropped.size() - 1; i >= 0; --i) {
            const qsizetype at = dropped[i];
            m_times.remove(m_keys[at].id);
            m_keys.erase(m_keys.begin() + at);
            edits.append({at, std::nullopt});
        }
        for (qsizetype i = 0; i < incoming.size(); ++i) {
            const qsizetype at = lowerBound(incoming[i].key);
            m_times.insert(incoming[i].key.id,
                           {incoming[i].key.createdAt, incoming[i].document->updateTime});
            m_keys.insert(m_keys.begin() + at, incoming[i].key);
            edits.append({at, std::move(decoded[i])});
        }
        commit(std::move(edits));
    }

    // Applies one change's edits to the records. While a listener keeps the current list, the
    // new one is made from a list only this object holds, brought up to date with the edits it
    // missed: the list before it, once every listener has moved on, or else the spare copy made
    // off this thread. Copying a long list here would stall the screens for the first change
    // after a load, and for every change while a listener keeps older lists.
    void commit(QList<Edit> edits)
    {
        if (m_records.isDetached()) {
            for (const Edit &edit : std::as_const(edits))
                applyEdit(m_records, edit);
            remember(edits);
            return;
        }
        QList<Record> next;
        bool reusedOlder = false;
        if (m_older && m_older->isDetached()) {
            next = std::move(*m_older);
            for (const Edit &edit : std::as_const(m_missed))
                applyEdit(next, edit);
            reusedOlder = true;
        } else if (m_spare.isValid()) {
            next = m_spare.takeResult(); // waits for a copy still being made
            m_spare = {};
            for (const Edit &edit : std::as_const(m_spareMissed))
                applyEdit(next, edit);
        } else {
            next = m_records; // the first edit copies
        }
        for (const Edit &edit : std::as_const(edits))
            applyEdit(next, edit);
        m_older = std::exchange(m_records, std::move(next));
        m_missed = std::move(edits);
        // The listeners let go of their lists in time: two lists take turns and need no spare.
        if (reusedOlder)
            dropSpare();
        else
            prepareSpare();
    }

    // Logs edits made in place for the lists that missed them.
    void remember(const QList<Edit> &edits)
    {
        if (m_older) {
            m_missed.append(edits);
            if (m_missed.size() > kMaxMissedEdits)
                forgetOlder();
        }
        if (m_spare.isValid()) {
            m_spareMissed.append(edits);
            if (m_spareMissed.size() > kMaxMissedEdits)
                dropSpare();
        }
    }

    // Starts copying the current list on another thread. The copy shares the list while it
    // runs, so nothing edits it in place meanwhile; records are implicitly shared values, whose
    // reference counts may be taken from any thread.
    void prepareSpare()
    {
        dropSpare();
        if (m_records.size() < kSpareFrom)
            return;
        m_spare = QtConcurrent::run([source = m_records] {
            return withRoom(source.size(), [&source](QList<Record> &records) {
                records.append(source.cbegin(), source.cend());
            });
        });
    }

    void dropSpare()
    {
        m_spare = {};
        m_spareMissed.clear();
    }

    void forgetOlder()
    {
        m_older.reset();
        m_missed.clear();
    }

    // Decodes the whole snapshot, still sharing the records of documents whose write time
    // has not changed.
    void rebuild(const docdb::QuerySnapshot &snapshot)
    {
        QHash<QString, qsizetype> previous;
        previous.reserve(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i)
            previous.insert(m_keys[i].id, qsizetype(i));

        const qsizetype n = snapshot.documents.size();
        QList<RecordSortKey> keys;
        keys.reserve(n);
        for (const docdb::DocumentSnapshot &document : snapshot.documents)
            keys.append(RecordSortKey::of(document));
        QList<qsizetype> order(n);
        for (qsizetype i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](qsizetype a, qsizetype b) { return before(keys[a], keys[b]); });

        std::vector<RecordSortKey> sortedKeys;
        QHash<QString, Times> times;
        sortedKeys.reserve(size_t(n + roomFor(n)));
        times.reserve(n);
        QList<Record> records = withRoom(n, [&](QList<Record> &out) {
            for (qsizetype i : order) {
                const docdb::DocumentSnapshot &document = snapshot.documents[i];
                const auto old = previous.constFind(keys[i].id);
                const auto oldTimes = m_times.constFind(keys[i].id);
                if (old != previous.cend() && oldTimes != m_times.cend() &&
                    oldTimes->updateTime == document.updateTime &&
                    oldTimes->createdAt == keys[i].createdAt)
                    out.append(m_records[*old]);
                else
                    out.append(decode(document));
                times.insert(keys[i].id, {keys[i].createdAt, document.updateTime});
                sortedKeys.push_back(keys[i]);
            }
        });
        forgetOlder();
        m_keys = std::move(sortedKeys);
        m_records = std::move(records);
        m_times = std::move(times);
        m_valid = true;
        prepareSpare();
    }

    Decode m_decode;
    docdb::Direction m_direction;
    bool m_valid = false;
    std::vector<RecordSortKey> m_keys; // parallel to m_records, in list order
    QList<Record> m_records;
    QHash<QString, Times> m_times; // by document id
    TextPool m_texts;
    // A list from before the last change, and the edits that bring it up to m_records.
    std::optional<QList<Record>> m_older;
    QList<Edit> m_missed;
    // A copy of m_records as it was (or being made), and the edits since.
    QFuture<QList<Record>> m_spare;
    QList<Edit> m_spareMissed;
};

// Listens to a whole collection and delivers its records in createdAt order.
template<class Record>
Subscription watchRecords(const docdb::CollectionReference &collection, docdb::Direction direction,
                          RecordListHandler<Record> onList, ListErrorHandler onError)
{
    auto list = std::make_shared<LiveRecordList<Record>>(&Record::fromDoc, direction);
    auto failed = [onError](const std::exception &error) {
        if (onError)
            onError(error);
    };
    return collection.watch(
        [list, onList = std::move(onList), failed](const docdb::QuerySnapshot &snapshot) {
            // Local copies: a handler may drop the subscription (and this closure) while it runs.
            const auto keep = list;
            QList<Record> records;
            try {
                records = keep->apply(snapshot);
            } catch (const std::exception &error) {
                failed(error);
                return;
            }
            if (const auto handler = onList)
                handler(records);
        },
        [failed](const docdb::DbError &error) {
            const auto report = failed;
            report(error);
        });
}

} // namespace zelvanor
