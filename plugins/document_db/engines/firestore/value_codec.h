#pragma once

#include "plugins/document_db/path.h"
#include "plugins/document_db/snapshot.h"
#include "plugins/document_db/value.h"

#include <google/firestore/v1/document.pb.h>

#include <QString>
#include <QStringList>

namespace zelvanor::docdb::firestore {

namespace v1 = google::firestore::v1;

// Converts between our values and the wire format. Doubles always travel as doubleValue and
// integers as integerValue, whole or not, so a 5.0 written here reads back as a double.
v1::Value encodeValue(const Value &value); // plain values only; throws for a sentinel
Value decodeValue(const v1::Value &value);
Map decodeFields(const google::protobuf::Map<std::string, v1::Value> &fields);

// "projects/P/databases/D/documents" and names below it.
class ResourceNames
{
public:
    ResourceNames(const QString &projectId, const QString &databaseId);

    const std::string &database() const { return m_database; }
    const std::string &documentsRoot() const { return m_documentsRoot; }
    std::string documentName(const Path &document) const;
    // The parent of a query over `collection`: the root or a document name.
    std::string queryParent(const Path &collection) const;
    Path pathOf(const std::string &documentName) const;

private:
    std::string m_database;
    std::string m_documentsRoot;
};

DocumentSnapshot decodeDocument(const ResourceNames &names, const v1::Document &document);

// A field path in the service's syntax: segments joined by '.', each quoted with backticks
// unless it is a plain identifier.
std::string encodeFieldPath(const QStringList &segments);

} // namespace zelvanor::docdb::firestore
