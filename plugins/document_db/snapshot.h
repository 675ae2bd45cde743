#pragma once

#include "plugins/document_db/path.h"
#include "plugins/document_db/value.h"

#include <QList>

#include <optional>

namespace zelvanor::docdb {

struct DocumentSnapshot
{
    Path path;
    bool exists = false;
    Map data;
    // When the document was last written (the commit time); lets readers reuse what they
    // decoded from an unchanged document.
    Timestamp updateTime;
    // Answered from a local cache, not by the service (which could not be reached, or has not
    // answered this listener yet); the embedded engine's answers never are.
    bool fromCache = false;

    QString id() const { return path.lastSegment(); }
    // A field's value, or nullopt when the field is absent.
    std::optional<Value> field(const QString &name) const;
};

struct DocumentChange
{
    enum class Type { Added, Modified, Removed };
    Type type;
    DocumentSnapshot document;
    int oldIndex = -1; // -1 for Added
    int newIndex = -1; // -1 for Removed
};

struct QuerySnapshot
{
    QList<DocumentSnapshot> documents;
    // What changed since this listener's previous snapshot (all Added in the first one).
    QList<DocumentChange> changes;
    // As DocumentSnapshot::fromCache, for the whole result.
    bool fromCache = false;

    bool isEmpty() const { return documents.isEmpty(); }
    qsizetype size() const { return documents.size(); }
};

} // namespace zelvanor::docdb
