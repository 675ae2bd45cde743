/*
 * Checks, matches and orders queries for the SQLite engine against decoded documents.
 * validateQuery rejects a malformed query by throwing, and matchesQuery decides membership by
 * filters and by whether the ordered fields are present. compareInQuery and sortAndLimit share one
 * result order: the ordered fields in turn, then the document id in the direction of the last
 * ordering. sortAndLimit reads each document's ordered values once and sorts indices rather than
 * snapshots, then moves only the kept snapshots into the result.
 */
#include "plugins/document_db/engines/sqlite/query_evaluation.h"

#include "plugins/document_db/error.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace zelvanor::docdb::sqlite {

namespace {

// Every refusal goes through here, so all validation failures carry ErrorCode::InvalidArgument.
[[noreturn]] void invalid(const QString &message)
{
    throw DbError(ErrorCode::InvalidArgument, message);
}

// Looks through arrays and maps at any depth, so a sentinel nested inside a filter value is found
// as well.
bool holdsSentinel(const Value &value)
{
    if (value.isSentinel())
        return true;
    if (value.isArray())
        return std::any_of(value.arrayValue().cbegin(), value.arrayValue().cend(), holdsSentinel);
    if (value.isMap())
        return std::any_of(value.mapValue().cbegin(), value.mapValue().cend(), holdsSentinel);
    return false;
}

// Ties between equal ordered fields break by id in the last ordering's direction; with no ordering
// the ids ascend.
bool idsDescending(const QuerySpec &query)
{
    return !query.orderBy.isEmpty() && query.orderBy.last().direction == Direction::Descending;
}

} // namespace

void validateQuery(const QuerySpec &query)
{
    if (!query.collection.isCollection())
        invalid(QStringLiteral("\"%1\" is not a collection path").arg(query.collection.toString()));
    for (const FieldFilter &filter : query.filters) {
        if (filter.field.isEmpty())
            invalid(QStringLiteral("a filter needs a field name"));
        if (holdsSentinel(filter.value))
            invalid(QStringLiteral("a filter cannot compare with ") + filter.value.debugString());
    }
    for (const OrderBy &order : query.orderBy) {
        if (order.field.isEmpty())
            invalid(QStringLiteral("an ordering needs a field name"));
    }
    // A limit of zero is allowed and gives an empty result in sortAndLimit; only a negative one is
    // refused.
    if (query.limit && *query.limit < 0)
        invalid(QStringLiteral("a query's limit must not be negative"));
}

bool matchesQuery(const QuerySpec &query, const Map &data)
{
    for (const FieldFilter &filter : query.filters) {
        const auto it = data.constFind(filter.field);
        // A missing field fails the filter, as does any value that Value::compare does not rank
        // equal.
        if (it == data.cend() || Value::compare(it.value(), filter.value) != 0)
            return false;
    }
    for (const OrderBy &order : query.orderBy) {
        // A document lacking an ordered field is outside the result, matching what sortAndLimit
        // leaves out.
        if (!data.contains(order.field))
            return false;
    }
    return true;
}

int compareInQuery(const QuerySpec &query, const DocumentSnapshot &a, const DocumentSnapshot &b)
{
    for (const OrderBy &order : query.orderBy) {
        const auto x = a.data.constFind(order.field);
        const auto y = b.data.constFind(order.field);
        // Both are present in a result; guard anyway so a stray document sorts first.
        const bool hasX = x != a.data.cend();
        const bool hasY = y != b.data.cend();
        int c = hasX && hasY ? Value::compare(x.value(), y.value()) : int(hasX) - int(hasY);
        if (order.direction == Direction::Descending)
            c = -c;
        if (c != 0)
            return c;
    }
    // QString::compare may return any magnitude; only its sign is kept, then flipped when the last
    // ordering descends.
    const int c = a.id().compare(b.id());
    const int sign = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return idsDescending(query) ? -sign : sign;
}

void sortAndLimit(const QuerySpec &query, QList<DocumentSnapshot> &documents, bool inIdOrder)
{
    const qsizetype count = documents.size();
    // Pull the ordered fields out once: comparing them beats map look-ups in every comparison.
    // A document without one of them is left out here, in the same look-up.
    const qsizetype fields = query.orderBy.size();
    // Keys form a row-major table: document i's f-th ordered value sits at i * fields + f, e.g.
    // with 2 fields document 3's second key is at 7.
    std::vector<Value> keys(size_t(count * fields));
    std::vector<qsizetype> order;
    order.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const Map &data = documents[i].data;
        bool present = true;
        for (qsizetype f = 0; f < fields && present; ++f) {
            const auto it = data.constFind(query.orderBy[f].field);
            present = it != data.cend();
            if (present)
                keys[size_t(i * fields + f)] = it.value();
        }
        if (present)
            order.push_back(i);
    }
    const qsizetype kept = qsizetype(order.size());
    // Example: 10 documents that all have the ordered fields and a limit of 3 give kept 10 and
    // keep 3, so only the first 3 positions are fully sorted.
    const qsizetype keep = query.limit ? std::min<qsizetype>(kept, *query.limit) : kept;
    // When the input is already in id order, index order is id order and the id strings are never
    // read, so none are gathered.
    std::vector<const QString *> ids(inIdOrder ? 0 : static_cast<size_t>(count));
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = &documents[qsizetype(i)].path.segments().last();
    const bool descendingIds = idsDescending(query);
    auto idLess = [&](qsizetype i, qsizetype j) {
        if (inIdOrder)
            return descendingIds ? i > j : i < j;
        const int c = ids[size_t(i)]->compare(*ids[size_t(j)]);
        return descendingIds ? c > 0 : c < 0;
    };
    // Every live list orders by one time: compare those directly.
    const bool byOneTime = fields == 1 && std::all_of(order.cbegin(), order.cend(), [&](qsizetype i) {
        return keys[size_t(i)].isTimestamp();
    });
    auto sortBy = [&](auto less) {
        // partial_sort orders only the first keep indices, which costs less than a full sort when
        // a limit cuts the result.
        if (keep < kept)
            std::partial_sort(order.begin(), order.begin() + keep, order.end(), less);
        else
            std::sort(order.begin(), order.end(), less);
    };
    std::vector<Timestamp> times;
    // Timestamps are copied into a flat array indexed by document so the hot comparison avoids
    // Value::compare; slots of documents left out stay default and are never read.
    if (byOneTime) {
        times.resize(static_cast<size_t>(count));
        for (const qsizetype i : order)
            times[size_t(i)] = keys[size_t(i)].timestampValue();
        const bool descending = query.orderBy[0].direction == Direction::Descending;
        sortBy([&, descending](qsizetype i, qsizetype j) {
            const Timestamp &a = times[size_t(i)];
            const Timestamp &b = times[size_t(j)];
            if (a != b)
                return descending ? b < a : a < b;
            return idLess(i, j);
        });
    } else {
        sortBy([&](qsizetype i, qsizetype j) {
            for (qsizetype f = 0; f < fields; ++f) {
                int c = Value::compare(keys[size_t(i * fields + f)], keys[size_t(j * fields + f)]);
                if (query.orderBy[f].direction == Direction::Descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return idLess(i, j);
        });
    }
    // Snapshots are moved into the result; the caller's list is then replaced, discarding the
    // moved-from and left-out entries.
    QList<DocumentSnapshot> sorted;
    sorted.reserve(keep);
    for (qsizetype i = 0; i < keep; ++i)
        sorted.append(std::move(documents[order[size_t(i)]]));
    documents = std::move(sorted);
}

} // namespace zelvanor::docdb::sqlite
