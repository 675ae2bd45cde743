#pragma once

#include "plugins/document_db/engines/firestore/commit_outcome.h"
#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <google/firestore/v1/firestore.pb.h>
#include <grpcpp/support/status.h>

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <utility>

namespace zelvanor::docdb::firestore {

// Commits a batch that increments and creates nothing (a restock), whose copy sent after a
// lost answer could not be told from the first. Each document it increments is read first and
// the commit lands only on that very version of it (its update time), so of the commit and a
// copy at most one lands; a change made meanwhile by someone else means reading again.
// After a lost answer it looks: stored with this commit's effect on the version read, it is
// done; still that version, the copy is sent; changed otherwise, the outcome stays unknown.
QCoro::Task<grpc::Status> commitGuarded(std::shared_ptr<FirestoreClient> client,
                                        v1::CommitRequest request);

// The steps of a guarded commit, for a sender that keeps the versions read beside the commit
// (the local queue, which may send it again after a restart).
// The documents it increments as stored now.
QCoro::Task<std::pair<grpc::Status, StoredDocuments>>
readIncremented(std::shared_ptr<FirestoreClient> client, const v1::CommitRequest &request);
// The request landing only on those versions.
v1::CommitRequest pinnedTo(v1::CommitRequest request, const StoredDocuments &versions);
// What the documents now say of a pinned commit sent on `before`.
enum class Seen { Landed, Untouched, ChangedByOthers };
Seen lookAt(const v1::CommitRequest &request, const StoredDocuments &before,
            const StoredDocuments &now);
// The pin refused: someone changed a document since it was read.
bool pinRefused(const grpc::Status &status);

QByteArray encodeVersions(const StoredDocuments &versions);
// Empty or damaged bytes give none.
StoredDocuments decodeVersions(QByteArrayView bytes);

} // namespace zelvanor::docdb::firestore
