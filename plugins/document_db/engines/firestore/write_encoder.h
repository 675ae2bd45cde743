#pragma once

#include "plugins/document_db/engines/firestore/value_codec.h"
#include "plugins/document_db/write.h"

#include <google/firestore/v1/write.pb.h>

namespace zelvanor::docdb::firestore {

// One of our writes as the service's write: plain fields, an update mask for merges and
// updates (a deleted field is in the mask but not in the fields), field transforms for the
// sentinels, the "must exist" precondition of an update and the "must not exist" one of a
// create (and of a create-or-update, sent as its create). Throws DbError(InvalidArgument) for a
// sentinel where none may stand.
v1::Write encodeWrite(const ResourceNames &names, const Write &write);

} // namespace zelvanor::docdb::firestore
