#pragma once

#include "plugins/document_db/query_spec.h"
#include "plugins/document_db/snapshot.h"

#include <QList>

namespace zelvanor::docdb::sqlite {

// Throws DbError(InvalidArgument) for a query the database refuses.
void validateQuery(const QuerySpec &query);

// Whether a stored document belongs to the query's result, ignoring its limit: every filter
// equal, every ordered field present.
bool matchesQuery(const QuerySpec &query, const Map &data);

// The result order: the ordered fields, then the document id in the direction of the last
// ordering (ascending for an unordered query), as the hosted database orders ties.
int compareInQuery(const QuerySpec &query, const DocumentSnapshot &a, const DocumentSnapshot &b);

// Leaves out the documents that lack an ordered field, puts the rest in result order and
// applies the limit. `inIdOrder`: the documents come ordered by id, so ties need no look at ids.
void sortAndLimit(const QuerySpec &query, QList<DocumentSnapshot> &documents,
                  bool inIdOrder = false);

} // namespace zelvanor::docdb::sqlite
