#pragma once

#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <google/firestore/v1/firestore.pb.h>
#include <grpcpp/support/status.h>

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace zelvanor::docdb::firestore {

// What became of one sending of a queued commit.
struct QueuedSendOutcome
{
    enum class Kind {
        Applied, // it landed (once)
        Retry,   // not settled now: it goes again later
        Refused, // the service refused it, or whether it landed can no longer be told
    };
    Kind kind = Kind::Retry;
    // Applied: the commit's time when the service answered; none when it was found landed by
    // reading the documents back.
    std::optional<Timestamp> commitTime;
    // Retry: it went out and its answer was lost, so it may have landed.
    bool mayHaveLanded = false;
    grpc::Status status; // why it was refused, or why it goes again
};

// Stores, durably and before the commit goes out, the versions it is pinned to.
using SendGuardKeeper = std::function<QCoro::Task<void>(QByteArray)>;

// Sends a queued commit so that it lands once however often it went out before
// (`maybeSent`: an attempt of this run or of an earlier one had no answer). A copy that
// creates a document and meets its own earlier landing counts as applied. A commit that only
// increments is never sent blindly: it goes pinned to the versions read (`guard`, kept with it
// by `keepGuard`), and after a lost answer those versions are compared with what is stored
// before it goes again.
QCoro::Task<QueuedSendOutcome> sendQueued(std::shared_ptr<FirestoreClient> client,
                                          v1::CommitRequest request, bool maybeSent,
                                          QByteArray guard, SendGuardKeeper keepGuard);

} // namespace zelvanor::docdb::firestore
