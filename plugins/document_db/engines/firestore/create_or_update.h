#pragma once

#include "plugins/document_db/engines/firestore/firestore_client.h"
#include "plugins/document_db/engines/firestore/queued_send.h"
#include "plugins/document_db/write.h"

#include <google/firestore/v1/firestore.pb.h>
#include <grpcpp/support/status.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace zelvanor::docdb::firestore {

// The service has no write that creates a document or else updates it: a create-or-update goes
// out as its create, and when the service refuses that and the document turns out to be stored,
// the commit goes again with the update in that create's place.

bool hasCreateOrUpdate(const QList<Write> &writes);

v1::CommitRequest encodeCommit(const ResourceNames &names, const QList<Write> &writes);

// A commit (`writes`, encoded as `request`) sent by `send`, and again as above.
using CommitSender = QCoro::Task<grpc::Status> (*)(std::shared_ptr<FirestoreClient>,
                                                   v1::CommitRequest);
QCoro::Task<grpc::Status> commitInPlaceOfStored(std::shared_ptr<FirestoreClient> client,
                                                QList<Write> writes, v1::CommitRequest request,
                                                CommitSender send);

// The same for a queued commit, sent as sendQueued sends it.
QCoro::Task<QueuedSendOutcome> sendQueuedInPlaceOfStored(std::shared_ptr<FirestoreClient> client,
                                                         QList<Write> writes,
                                                         v1::CommitRequest request, bool maybeSent,
                                                         QByteArray guard,
                                                         SendGuardKeeper keepGuard);

} // namespace zelvanor::docdb::firestore
