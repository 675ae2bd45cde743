/*
 * Settles commits whose answer was lost. resendKind sorts a commit by its writes: any create makes
 * it Recognised, otherwise any increment makes it Unsafe, otherwise it is Harmless.
 * settleUnknownOutcome resends Recognised and Harmless commits, with growing pauses, while answers
 * stay unknown. A Recognised commit that still fails is checked with createdAsWritten, which reads
 * the created documents through readDocuments and compares their fields with holds; a match counts
 * as success. An Unsafe commit gets its original status back, unsent.
 */
#include "plugins/document_db/engines/firestore/commit_outcome.h"

#include <google/protobuf/util/message_differencer.h>

#include <QCoroTimer>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace zelvanor::docdb::firestore {

namespace {

// Sent again at most this many times, waiting longer before each.
constexpr int kResends = 3;
// The pause doubles after each attempt, so the three resends wait 250, 500 and 1000 ms.
constexpr std::chrono::milliseconds kFirstPause{250};

// Only a write whose precondition says the document must not exist counts as a create; no
// precondition, or exists=true, does not.
bool creates(const v1::Write &write)
{
    return write.has_current_document() && write.current_document().has_exists() &&
           !write.current_document().exists();
}

// Whether `stored` holds everything `written` put there: the transforms' fields (server
// times, increments) come beside the written ones and are not compared.
bool holds(const v1::Value &stored, const v1::Value &written)
{
    // Maps are compared key by key and recursively, and stored keys that were not written are
    // ignored: written {a:1} is held by stored {a:1, t:time}, but not by stored {a:2}.
    if (written.has_map_value() && stored.has_map_value()) {
        const auto &present = stored.map_value().fields();
        for (const auto &[key, value] : written.map_value().fields()) {
            const auto it = present.find(key);
            if (it == present.end() || !holds(it->second, value))
                return false;
        }
        return true;
    }
    // Anything else, such as arrays or a map set against a non-map, must be equal as a whole.
    return google::protobuf::util::MessageDifferencer::Equals(stored, written);
}

bool holdsFields(const v1::Document &stored, const v1::Document &written)
{
    // Both field sets are wrapped as map values so that top-level fields go through the same
    // recursive check; document names and times are not compared.
    v1::Value storedMap;
    *storedMap.mutable_map_value()->mutable_fields() = stored.fields();
    v1::Value writtenMap;
    *writtenMap.mutable_map_value()->mutable_fields() = written.fields();
    return holds(storedMap, writtenMap);
}

} // namespace

QCoro::Task<std::optional<bool>> createdAsWritten(std::shared_ptr<FirestoreClient> client,
                                                  v1::CommitRequest request)
{
    std::vector<std::string> names;
    for (const v1::Write &write : request.writes()) {
        if (creates(write))
            names.push_back(write.update().name());
    }
    auto read = readDocuments(client, names);
    const auto [status, stored] = co_await std::move(read);
    // A failed read gives no answer, and settleUnknownOutcome then treats the commit as not
    // landed.
    if (!status.ok())
        co_return std::nullopt;
    for (const v1::Write &write : request.writes()) {
        if (!creates(write))
            continue;
        const auto it = stored.find(write.update().name());
        // One absent or differing created document makes the whole answer false.
        if (it == stored.end() || !holdsFields(it->second, write.update()))
            co_return false;
    }
    co_return true;
}

QCoro::Task<std::pair<grpc::Status, StoredDocuments>>
readDocuments(std::shared_ptr<FirestoreClient> client, std::vector<std::string> names)
{
    v1::BatchGetDocumentsRequest get;
    get.set_database(client->names().database());
    for (const std::string &name : names)
        get.add_documents(name);
    auto task = client->unary<StoredDocuments>(
        [get](v1::Firestore::Stub &stub, grpc::ClientContext &context, StoredDocuments &out) {
            auto reader = stub.BatchGetDocuments(&context, get);
            v1::BatchGetDocumentsResponse response;
            while (reader->Read(&response)) {
                // Only found documents are recorded, so a name missing from the map means the
                // document is not stored.
                if (response.has_found())
                    out[response.found().name()] = response.found();
            }
            return reader->Finish();
        });
    auto result = co_await std::move(task);
    co_return result;
}

bool writeIncrements(const v1::Write &write)
{
    for (const auto &transform : write.update_transforms()) {
        if (transform.has_increment())
            return true;
    }
    return false;
}

bool isUnknownOutcome(const grpc::Status &status)
{
    // These codes leave open whether the request reached the service; definite refusals such as
    // ALREADY_EXISTS fall to default.
    switch (status.error_code()) {
    case grpc::StatusCode::UNAVAILABLE:
    case grpc::StatusCode::DEADLINE_EXCEEDED:
    case grpc::StatusCode::CANCELLED:
    case grpc::StatusCode::UNKNOWN:
    case grpc::StatusCode::INTERNAL:
        return true;
    default:
        return false;
    }
}

Resend resendKind(const v1::CommitRequest &request)
{
    bool anyIncrement = false;
    for (const v1::Write &write : request.writes()) {
        // One create is enough, even beside increments: a second copy fails that create's
        // must-not-exist precondition.
        if (creates(write))
            return Resend::Recognised;
        anyIncrement = anyIncrement || writeIncrements(write);
    }
    // For example, [update a, increment b] is Unsafe, while [update a] alone is Harmless.
    return anyIncrement ? Resend::Unsafe : Resend::Harmless;
}

QCoro::Task<grpc::Status> settleUnknownOutcome(std::shared_ptr<FirestoreClient> client,
                                               v1::CommitRequest request, grpc::Status unknown)
{
    const Resend kind = resendKind(request);
    if (kind == Resend::Unsafe)
        co_return unknown;
    grpc::Status last = std::move(unknown);
    std::chrono::milliseconds pause = kFirstPause;
    for (int attempt = 0; attempt < kResends; ++attempt, pause *= 2) {
        co_await QCoro::sleepFor(pause);
        auto resend = client->commit(request);
        last = co_await std::move(resend);
        if (last.ok())
            co_return last;
        // A definite refusal ends the resends; only a Recognised commit goes on to the read-back
        // check.
        if (!isUnknownOutcome(last))
            break;
    }
    if (kind == Resend::Recognised) {
        // Refused (its document exists, or a later change stands in its way) or lost again:
        // it is done when what it created is there as it wrote it.
        auto check = createdAsWritten(client, request);
        const std::optional<bool> landed = co_await std::move(check);
        // An unreadable result counts as not landed, so the last resend's status is returned.
        if (landed.value_or(false))
            co_return grpc::Status::OK;
    }
    co_return last;
}

} // namespace zelvanor::docdb::firestore
