#pragma once

#include "plugins/document_db/path.h"
#include "plugins/document_db/value.h"

#include <QList>

#include <optional>

namespace zelvanor::docdb {

enum class Direction { Ascending, Descending };

struct FieldFilter // field == value
{
    QString field;
    Value value;
};

struct OrderBy
{
    QString field;
    Direction direction = Direction::Ascending;
};

// What a query asks for: the documents directly in one collection that match every filter,
// in order (ties and an unordered query by document id), at most `limit` of them.
// Ordering by a field leaves out the documents that lack it.
struct QuerySpec
{
    Path collection;
    QList<FieldFilter> filters;
    QList<OrderBy> orderBy;
    std::optional<qint64> limit;
};

} // namespace zelvanor::docdb
