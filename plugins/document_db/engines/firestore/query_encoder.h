#pragma once

#include "plugins/document_db/engines/firestore/value_codec.h"
#include "plugins/document_db/query_spec.h"

#include <google/firestore/v1/query.pb.h>

namespace zelvanor::docdb::firestore {

v1::StructuredQuery encodeQuery(const QuerySpec &query);

// The order the service returns a query's documents in: by the ordered fields, then by
// document id in the direction of the last ordered field. Listeners sort with it.
class QueryOrder
{
public:
    explicit QueryOrder(const QuerySpec &query) : m_orderBy(query.orderBy) {}
    bool lessThan(const DocumentSnapshot &a, const DocumentSnapshot &b) const;

private:
    QList<OrderBy> m_orderBy;
};

} // namespace zelvanor::docdb::firestore
