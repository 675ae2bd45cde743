#pragma once

#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <google/firestore/v1/firestore.pb.h>
#include <grpcpp/support/status.h>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelvanor::docdb::firestore {

// Documents as the service holds them now, by name; a missing one is absent.
using StoredDocuments = std::map<std::string, v1::Document>;
QCoro::Task<std::pair<grpc::Status, StoredDocuments>>
readDocuments(std::shared_ptr<FirestoreClient> client, std::vector<std::string> names);

// A status that leaves open whether the service applied the commit: the request went out and
// its answer was lost (the stream or the connection dropped, the deadline passed).
bool isUnknownOutcome(const grpc::Status &status);

bool writeIncrements(const v1::Write &write);

// Whether every document the commit creates is stored as it wrote it (so a refused copy of it
// met its own earlier landing); none when that could not be read.
QCoro::Task<std::optional<bool>> createdAsWritten(std::shared_ptr<FirestoreClient> client,
                                                  v1::CommitRequest request);

// How a commit can be sent again after its answer was lost.
enum class Resend {
    Recognised, // it creates a document: a second copy is refused, and the first one is known
    Harmless,   // no increment: applied twice, it leaves what once would
    Unsafe,     // increments and nothing created: a second copy could not be told from the first
                // (such a commit goes through commitGuarded instead)
};
Resend resendKind(const v1::CommitRequest &request);

// Settles a commit whose sending ended in `unknown`. A recognised or harmless commit is sent
// again (a few times, while answers keep getting lost); a refusal of a recognised one counts as
// done when every document it creates is stored as it wrote it, so a commit that landed is
// never reported as failed. An unsafe one is never sent again: `unknown` stands.
QCoro::Task<grpc::Status> settleUnknownOutcome(std::shared_ptr<FirestoreClient> client,
                                               v1::CommitRequest request, grpc::Status unknown);

} // namespace zelvanor::docdb::firestore
