/*
 * Turns a QuerySpec into the service's structured query, and gives the order the service returns
 * that query's documents in. encodeQuery sends the collection's last segment as the source,
 * equality filters (one directly, several under an AND), the ordered fields and a clamped limit.
 * QueryOrder::lessThan compares two snapshots field by field and then by id.
 */
#include "plugins/document_db/engines/firestore/query_encoder.h"

#include <algorithm>
#include <cmath>

namespace zelvanor::docdb::firestore {

namespace {

using v1::StructuredQuery;

// A null or NaN value is encoded as a unary IS_NULL or IS_NAN test on the field. Every other value
// becomes an EQUAL field filter.
void encodeFilter(const FieldFilter &filter, StructuredQuery::Filter &out)
{
    const std::string path = encodeFieldPath({filter.field});
    const bool isNaN = filter.value.isDouble() && std::isnan(filter.value.doubleValue());
    if (filter.value.isNull() || isNaN) {
        auto *unary = out.mutable_unary_filter();
        unary->mutable_field()->set_field_path(path);
        unary->set_op(isNaN ? StructuredQuery::UnaryFilter::IS_NAN
                            : StructuredQuery::UnaryFilter::IS_NULL);
        return;
    }
    auto *field = out.mutable_field_filter();
    field->mutable_field()->set_field_path(path);
    field->set_op(StructuredQuery::FieldFilter::EQUAL);
    *field->mutable_value() = encodeValue(filter.value);
}

} // namespace

v1::StructuredQuery encodeQuery(const QuerySpec &query)
{
    StructuredQuery out;
    // Only the collection id goes here; ResourceNames::queryParent turns the rest of the path into
    // the request's parent.
    out.add_from()->set_collection_id(query.collection.lastSegment().toStdString());
    // With no filters, `where` stays unset.
    if (query.filters.size() == 1) {
        encodeFilter(query.filters.first(), *out.mutable_where());
    } else if (query.filters.size() > 1) {
        auto *composite = out.mutable_where()->mutable_composite_filter();
        composite->set_op(StructuredQuery::CompositeFilter::AND);
        for (const FieldFilter &filter : query.filters)
            encodeFilter(filter, *composite->add_filters());
    }
    for (const OrderBy &order : query.orderBy) {
        auto *o = out.add_order_by();
        o->mutable_field()->set_field_path(encodeFieldPath({order.field}));
        o->set_direction(order.direction == Direction::Descending ? StructuredQuery::DESCENDING
                                                                  : StructuredQuery::ASCENDING);
    }
    if (query.limit)
        out.mutable_limit()->set_value(int(std::clamp<qint64>(*query.limit, 0, INT32_MAX)));
    return out;
}

bool QueryOrder::lessThan(const DocumentSnapshot &a, const DocumentSnapshot &b) const
{
    for (const OrderBy &order : m_orderBy) {
        const Value left = a.data.value(order.field);
        const Value right = b.data.value(order.field);
        int c = Value::compare(left, right);
        // Negating the comparison makes a descending field sort larger values first.
        if (order.direction == Direction::Descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    // On a tie in every ordered field, ids decide. They follow the last ordered field's direction,
    // or ascend when nothing is ordered.
    const int c = QString::compare(a.id(), b.id());
    const bool descending =
        !m_orderBy.isEmpty() && m_orderBy.last().direction == Direction::Descending;
    return descending ? c > 0 : c < 0;
}

} // namespace zelvanor::docdb::firestore
