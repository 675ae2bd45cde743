/*
 * Builds document snapshots for the record tests: shopDocument gives an existing document with the
 * given path and data, and missingDocument gives one with only the path set and exists left at its
 * default.
 */
#pragma once

#include "plugins/document_db/snapshot.h"

namespace zelvanor::testing {

// A stored document as a snapshot delivers it.
inline docdb::DocumentSnapshot shopDocument(const QString &path, docdb::Map data)
{
    docdb::DocumentSnapshot snapshot;
    snapshot.path = docdb::Path::parse(path);
    snapshot.exists = true;
    snapshot.data = std::move(data);
    return snapshot;
}

inline docdb::DocumentSnapshot missingDocument(const QString &path)
{
    docdb::DocumentSnapshot snapshot;
    snapshot.path = docdb::Path::parse(path);
    return snapshot;
}

} // namespace zelvanor::testing
