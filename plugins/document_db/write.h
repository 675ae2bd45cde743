#pragma once

#include "plugins/document_db/path.h"
#include "plugins/document_db/value.h"

namespace zelvanor::docdb {

// One write of a commit. Keys of `data` are top-level field names; values may be sentinels
// (and, inside nested maps, server timestamps); arrays never hold sentinels.
struct Write
{
    enum class Type {
        Set,    // replace the document (merge: combine with what is stored, maps deeply)
        Update, // change the named fields; fails the commit with not-found when missing
        Delete, // no error when missing
        // a new document, written as a set; fails the commit with already-exists when one is
        // stored. A resent commit that meets its own earlier write is told apart by it.
        Create,
        // `data` written as a Create when no document is stored; when one is, `ifExists` changes
        // it instead, as an Update would (so of two first writers one creates, the other adds).
        CreateOrUpdate,
    };
    Type type = Type::Set;
    Path document;
    Map data;
    bool merge = false;
    Map ifExists = {};
};

} // namespace zelvanor::docdb
