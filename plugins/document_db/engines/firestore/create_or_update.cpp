#include "plugins/document_db/engines/firestore/create_or_update.h"

#include "plugins/document_db/engines/firestore/commit_outcome.h"
#include "plugins/document_db/engines/firestore/write_encoder.h"

#include <string>
#include <vector>

namespace zelvanor::docdb::firestore {

namespace {

// Documents may come and go between the rounds, but not for ever.
constexpr int kRounds = 3;

// A refusal that a stored document may have caused: the create's "must not exist", or the
// rules judging the create as a change of the document that is there.
bool mayBeRefusedAsStored(const grpc::Status &status)
{
    return status.error_code() == grpc::StatusCode::ALREADY_EXISTS ||
           status.error_code() == grpc::StatusCode::PERMISSION_DENIED;
}

// A failure that may be gone when asked again.
bool passes(const grpc::Status &status)
{
    return isUnknownOutcome(status) || isRetryable(status.error_code());
}

struct UpdatesInPlace
{
    grpc::Status read;   // not ok: the documents could not be read, nothing is known
    QList<Write> writes; // each create-or-update whose document is stored now as its update
    int turned = 0;      // how many were
};

QCoro::Task<UpdatesInPlace> updatesWhereStored(std::shared_ptr<FirestoreClient> client,
                                               QList<Write> writes)
{
    std::vector<std::string> names;
    for (const Write &write : writes) {
        if (write.type == Write::Type::CreateOrUpdate)
            names.push_back(client->names().documentName(write.document));
    }
    auto reading = readDocuments(client, names);
    const auto [status, stored] = co_await std::move(reading);
    UpdatesInPlace out{status, std::move(writes), 0};
    if (!status.ok())
        co_return out;
    for (Write &write : out.writes) {
        if (write.type != Write::Type::CreateOrUpdate ||
            !stored.count(client->names().documentName(write.document)))
            continue;
        write = Write{Write::Type::Update, write.document, write.ifExists, false};
        ++out.turned;
    }
    co_return out;
}

} // namespace

bool hasCreateOrUpdate(const QList<Write> &writes)
{
    for (const Write &write : writes) {
        if (write.type == Write::Type::CreateOrUpdate)
            return true;
    }
    return false;
}

v1::CommitRequest encodeCommit(const ResourceNames &names, const QList<Write> &writes)
{
    v1::CommitRequest request;
    request.set_database(names.database());
    for (const Write &write : writes)
        *request.add_writes() = encodeWrite(names, write);
    return request;
}

QCoro::Task<QueuedSendOutcome> sendQueuedInPlaceOfStored(std::shared_ptr<FirestoreClient> client,
                                                         QList<Write> writes,
                                                         v1::CommitRequest request, bool maybeSent,
                                                         QByteArray guard,
                                                         SendGuardKeeper keepGuard)
{
    auto first = sendQueued(client, std::move(request), maybeSent, guard, keepGuard);
    QueuedSendOutcome outcome = co_await std::move(first);
    for (int round = 0; round < kRounds && outcome.kind == QueuedSendOutcome::Kind::Refused &&
                        mayBeRefusedAsStored(outcome.status) && hasCreateOrUpdate(writes);
         ++round) {
        auto reading = updatesWhereStored(client, writes);
        UpdatesInPlace turned = co_await std::move(reading);
        // Not known now whether its documents are stored: it is tried again later.
        if (!turned.read.ok() && passes(turned.read))
            co_return QueuedSendOutcome{QueuedSendOutcome::Kind::Retry, std::nullopt, false,
                                        turned.read};
        if (turned.turned == 0)
            break;
        writes = std::move(turned.writes);
        auto again = sendQueued(client, encodeCommit(client->names(), writes), maybeSent, guard,
                                keepGuard);
        outcome = co_await std::move(again);
    }
    co_return outcome;
}

QCoro::Task<grpc::Status> commitInPlaceOfStored(std::shared_ptr<FirestoreClient> client,
                                                QList<Write> writes, v1::CommitRequest request,
                                                CommitSender send)
{
    auto first = send(client, std::move(request));
    grpc::Status status = co_await std::move(first);
    for (int round = 0;
         round < kRounds && mayBeRefusedAsStored(status) && hasCreateOrUpdate(writes); ++round) {
        auto reading = updatesWhereStored(client, writes);
        UpdatesInPlace turned = co_await std::move(reading);
        // Refused, and whether for a stored document is not known now: nothing of it landed.
        if (!turned.read.ok() && passes(turned.read))
            co_return turned.read;
        if (turned.turned == 0)
            break;
        writes = std::move(turned.writes);
        auto again = send(client, encodeCommit(client->names(), writes));
        status = co_await std::move(again);
    }
    co_return status;
}

} // namespace zelvanor::docdb::firestore
