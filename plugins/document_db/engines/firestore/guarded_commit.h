#pragma once

#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <google/firestore/v1/firestore.pb.h>
#include <grpcpp/support/status.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace zelvanor::docdb::firestore {

// Commits a batch that increments and creates nothing (a restock), whose copy sent after a
// lost answer could not be told from the first. Each document it increments is read first and
// the commit lands only on that very version of it (its update time), so of the commit and a
// copy at most one lands; a change made meanwhile by someone else means reading again.
// After a lost answer it looks: stored with this commit's effect on the version read, it is
// done; still that version, the copy is sent; changed otherwise, the outcome stays unknown.
QCoro::Task<grpc::Status> commitGuarded(std::shared_ptr<FirestoreClient> client,
                                        v1::CommitRequest request);

} // namespace zelvanor::docdb::firestore
