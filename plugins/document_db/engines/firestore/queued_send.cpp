#include "plugins/document_db/engines/firestore/queued_send.h"

#include "plugins/document_db/engines/firestore/commit_outcome.h"
#include "plugins/document_db/engines/firestore/guarded_commit.h"

#include <utility>

namespace zelvanor::docdb::firestore {

namespace {

using Kind = QueuedSendOutcome::Kind;

// Read again at most this many times when someone else keeps changing the documents.
constexpr int kPinRounds = 5;

QueuedSendOutcome foundLanded()
{
    return QueuedSendOutcome{Kind::Applied, std::nullopt, false, grpc::Status::OK};
}

QueuedSendOutcome retry(grpc::Status status, bool mayHaveLanded)
{
    return QueuedSendOutcome{Kind::Retry, std::nullopt, mayHaveLanded, std::move(status)};
}

QueuedSendOutcome judged(FirestoreClient::CommitOutcome answer)
{
    if (answer.status.ok())
        return QueuedSendOutcome{Kind::Applied, answer.commitTime, false, grpc::Status::OK};
    if (isUnknownOutcome(answer.status))
        return retry(std::move(answer.status), true);
    if (isRetryable(answer.status.error_code()))
        return retry(std::move(answer.status), false);
    return QueuedSendOutcome{Kind::Refused, std::nullopt, false, std::move(answer.status)};
}

QCoro::Task<QueuedSendOutcome> sendOnce(std::shared_ptr<FirestoreClient> client,
                                        v1::CommitRequest request)
{
    auto sending = client->commitWithTime(std::move(request));
    co_return judged(co_await std::move(sending));
}

// A commit that creates a document, or increments nothing: a copy of it is harmless or
// refused, and a refused copy is done when what it creates is stored as it wrote it.
QCoro::Task<QueuedSendOutcome> sendPlain(std::shared_ptr<FirestoreClient> client,
                                         v1::CommitRequest request, bool maybeSent)
{
    auto sending = sendOnce(client, request);
    QueuedSendOutcome outcome = co_await std::move(sending);
    if (outcome.kind != Kind::Refused || !maybeSent || resendKind(request) != Resend::Recognised)
        co_return outcome;
    auto check = createdAsWritten(client, std::move(request));
    const std::optional<bool> landed = co_await std::move(check);
    if (!landed)
        co_return retry(outcome.status, true);
    co_return *landed ? foundLanded() : outcome;
}

// Pinned afresh to the versions stored now, kept before it goes out.
QCoro::Task<QueuedSendOutcome> sendPinnedAfresh(std::shared_ptr<FirestoreClient> client,
                                                v1::CommitRequest request,
                                                SendGuardKeeper keepGuard)
{
    QueuedSendOutcome outcome;
    for (int round = 0; round < kPinRounds; ++round) {
        auto read = readIncremented(client, request);
        const auto [status, versions] = co_await std::move(read);
        if (!status.ok())
            co_return retry(status, false); // nothing went out
        co_await keepGuard(encodeVersions(versions));
        auto sending = sendOnce(client, pinnedTo(request, versions));
        outcome = co_await std::move(sending);
        if (outcome.kind != Kind::Refused || !pinRefused(outcome.status))
            co_return outcome;
    }
    co_return outcome;
}

// A commit that only increments, sent before on `guard`'s versions with no answer: what is
// stored tells whether it landed, and only while nobody else changed them can it go again.
QCoro::Task<std::optional<QueuedSendOutcome>>
settleOnVersionsKept(std::shared_ptr<FirestoreClient> client, v1::CommitRequest request,
                     const QByteArray &guard)
{
    const StoredDocuments before = decodeVersions(guard);
    auto read = readIncremented(client, request);
    const auto [status, now] = co_await std::move(read);
    if (!status.ok())
        co_return retry(status, true);
    switch (lookAt(request, before, now)) {
    case Seen::Landed:
        co_return foundLanded();
    case Seen::ChangedByOthers:
        co_return QueuedSendOutcome{
            Kind::Refused, std::nullopt, false,
            grpc::Status(grpc::StatusCode::UNAVAILABLE,
                         "the answer to this commit was lost and its documents changed since: "
                         "whether it landed is unknown")};
    case Seen::Untouched:
        break;
    }
    auto sending = sendOnce(client, pinnedTo(std::move(request), before));
    QueuedSendOutcome outcome = co_await std::move(sending);
    if (outcome.kind == Kind::Refused && pinRefused(outcome.status))
        co_return std::nullopt; // changed just now, without it: pinned afresh
    co_return outcome;
}

} // namespace

QCoro::Task<QueuedSendOutcome> sendQueued(std::shared_ptr<FirestoreClient> client,
                                          v1::CommitRequest request, bool maybeSent,
                                          QByteArray guard, SendGuardKeeper keepGuard)
{
    if (resendKind(request) != Resend::Unsafe) {
        auto sending = sendPlain(std::move(client), std::move(request), maybeSent);
        co_return co_await std::move(sending);
    }
    // The versions are kept before every sending: none kept means it never went out.
    if (maybeSent && !guard.isEmpty()) {
        auto settling = settleOnVersionsKept(client, request, guard);
        std::optional<QueuedSendOutcome> settled = co_await std::move(settling);
        if (settled)
            co_return std::move(*settled);
    }
    auto sending = sendPinnedAfresh(std::move(client), std::move(request), std::move(keepGuard));
    co_return co_await std::move(sending);
}

} // namespace zelvanor::docdb::firestore
