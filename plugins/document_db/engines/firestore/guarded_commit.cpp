/*
 * Sends commits whose writes increment fields so that a lost answer never lets an increment land
 * twice. commitGuarded reads the current version of each incremented document, pins each such
 * write to that version and sends; a refused pin means a document changed after the read, so it
 * reads and tries again, up to kReads rounds. When the answer is lost, settle rereads with growing
 * pauses and compares the documents with the versions read before. If the increments show, it
 * reports success; if the versions are unchanged, it resends, and the pin keeps the commit from
 * landing twice; if others changed the documents, it ends with Unavailable. encodeVersions and
 * decodeVersions pack such read versions into bytes and back.
 */
#include "plugins/document_db/engines/firestore/guarded_commit.h"

#include "plugins/document_db/engines/firestore/commit_outcome.h"

#include <google/protobuf/util/message_differencer.h>

#include <QCoroTimer>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zelvanor::docdb::firestore {

namespace {

// Read again at most this many times when someone else keeps changing the documents.
constexpr int kReads = 5;
// Looked at this many times after a lost answer, waiting longer before each.
constexpr int kChecks = 3;
// The pause doubles after each check: the three checks wait 250, 500 and 1000 ms, 1750 ms in all.
constexpr std::chrono::milliseconds kFirstPause{250};

using google::protobuf::util::MessageDifferencer;

// Only incrementing writes are read, pinned and checked; the request's other writes pass through
// untouched.
std::vector<std::string> incrementedNames(const v1::CommitRequest &request)
{
    std::vector<std::string> names;
    for (const v1::Write &write : request.writes()) {
        if (writeIncrements(write))
            names.push_back(write.update().name());
    }
    return names;
}

const v1::Document *find(const StoredDocuments &documents, const std::string &name)
{
    const auto it = documents.find(name);
    return it == documents.end() ? nullptr : &it->second;
}

} // namespace

// Each document it increments pinned to the version read: its update time, or "must not
// exist" when it was missing (an update keeps its own "must exist").
v1::CommitRequest pinnedTo(v1::CommitRequest request, const StoredDocuments &read)
{
    for (v1::Write &write : *request.mutable_writes()) {
        if (!writeIncrements(write))
            continue;
        // A document that was read gets its update time as precondition, replacing any exists
        // precondition, since the two share one oneof.
        if (const v1::Document *version = find(read, write.update().name()))
            *write.mutable_current_document()->mutable_update_time() = version->update_time();
        else if (!write.has_current_document())
            write.mutable_current_document()->set_exists(false);
    }
    return request;
}

namespace {

bool isTopLevel(const std::string &fieldPath)
{
    // A dot or backquote marks a nested or quoted path, which lookup by plain field name cannot
    // follow.
    return fieldPath.find_first_of(".`") == std::string::npos;
}

// What the service makes of an increment of `current` by `by`.
v1::Value incremented(const v1::Value *current, const v1::Value &by)
{
    v1::Value out;
    const bool numeric = current && (current->has_integer_value() || current->has_double_value());
    // A missing or non-numeric field is replaced by the operand: incrementing a string by 3 gives
    // 3.
    if (!numeric)
        return by;
    if (current->has_integer_value() && by.has_integer_value()) {
        qint64 sum = 0;
        // Integer sums saturate: max plus 1 stays at max, and min plus -1 stays at min.
        if (__builtin_add_overflow(current->integer_value(), by.integer_value(), &sum))
            sum = by.integer_value() > 0 ? std::numeric_limits<qint64>::max()
                                         : std::numeric_limits<qint64>::min();
        out.set_integer_value(sum);
        return out;
    }
    const auto asDouble = [](const v1::Value &v) {
        return v.has_integer_value() ? double(v.integer_value()) : v.double_value();
    };
    // A double on either side makes a double: 2 plus 0.5 gives 2.5.
    out.set_double_value(asDouble(*current) + asDouble(by));
    return out;
}

const v1::Value *field(const v1::Document *document, const std::string &name)
{
    if (!document)
        return nullptr;
    const auto it = document->fields().find(name);
    return it == document->fields().end() ? nullptr : &it->second;
}

bool sameField(const v1::Value *a, const v1::Value *b)
{
    // Two absent fields count as equal; one absent and one present count as different.
    return a && b ? MessageDifferencer::Equals(*a, *b) : a == b;
}

// Whether `now` is `before` changed by this write: a new version holding its named fields as
// written and each increment added once. False when that cannot be told (nested fields).
bool showsEffect(const v1::Write &write, const v1::Document *before, const v1::Document *now)
{
    // No document now, or one still carrying the update time read before, means this write did not
    // land.
    if (!now || (before && MessageDifferencer::Equals(now->update_time(), before->update_time())))
        return false;
    const v1::Document &written = write.update();
    if (write.has_update_mask()) {
        // A mask path absent from the written document must be absent now too, since both lookups
        // then give null and compare equal.
        for (const std::string &path : write.update_mask().field_paths()) {
            if (!isTopLevel(path) || !sameField(field(now, path), field(&written, path)))
                return false;
        }
    } else {
        for (const auto &[name, value] : written.fields()) {
            if (!sameField(field(now, name), &value))
                return false;
        }
    }
    for (const auto &transform : write.update_transforms()) {
        if (!transform.has_increment())
            continue;
        if (!isTopLevel(transform.field_path()))
            return false;
        // Computed from the version read before, so it matches only when the increment was applied
        // exactly once on top of that version.
        const v1::Value expected =
            incremented(field(before, transform.field_path()), transform.increment());
        if (!sameField(field(now, transform.field_path()), &expected))
            return false;
    }
    return true;
}

} // namespace

Seen lookAt(const v1::CommitRequest &request, const StoredDocuments &before,
            const StoredDocuments &now)
{
    // Both start true, so a request with no incrementing writes is reported Landed.
    bool landed = true;
    bool untouched = true;
    for (const v1::Write &write : request.writes()) {
        if (!writeIncrements(write))
            continue;
        const v1::Document *was = find(before, write.update().name());
        const v1::Document *is = find(now, write.update().name());
        landed = landed && showsEffect(write, was, is);
        // Two missing documents count as untouched; a document appearing or vanishing counts as
        // changed.
        untouched = untouched &&
                    (was && is ? MessageDifferencer::Equals(was->update_time(), is->update_time())
                               : was == is);
    }
    // Landed wins over the others; writes whose effect is not seen while every update time is
    // unchanged give Untouched.
    return landed ? Seen::Landed : (untouched ? Seen::Untouched : Seen::ChangedByOthers);
}

bool pinRefused(const grpc::Status &status)
{
    // Either code is treated as the pin being refused.
    return status.error_code() == grpc::StatusCode::FAILED_PRECONDITION ||
           status.error_code() == grpc::StatusCode::ALREADY_EXISTS;
}

QCoro::Task<std::pair<grpc::Status, StoredDocuments>>
readIncremented(std::shared_ptr<FirestoreClient> client, const v1::CommitRequest &request)
{
    auto read = readDocuments(std::move(client), incrementedNames(request));
    auto result = co_await std::move(read);
    co_return result;
}

QByteArray encodeVersions(const StoredDocuments &versions)
{
    // ListDocumentsResponse serves only as a container; each document carries its own name, which
    // decodeVersions uses as the key again.
    v1::ListDocumentsResponse list;
    for (const auto &[name, document] : versions)
        *list.add_documents() = document;
    return QByteArray::fromStdString(list.SerializeAsString());
}

StoredDocuments decodeVersions(QByteArrayView bytes)
{
    v1::ListDocumentsResponse list;
    StoredDocuments out;
    // Bytes that fail to parse yield an empty map, as if none of the documents had existed.
    if (!list.ParseFromArray(bytes.data(), int(bytes.size())))
        return out;
    for (const v1::Document &document : list.documents())
        out[document.name()] = document;
    return out;
}

namespace {

QCoro::Task<grpc::Status> settle(std::shared_ptr<FirestoreClient> client, v1::CommitRequest request,
                                 StoredDocuments before, grpc::Status unknown)
{
    const std::vector<std::string> names = incrementedNames(request);
    grpc::Status last = std::move(unknown);
    std::chrono::milliseconds pause = kFirstPause;
    for (int check = 0; check < kChecks; ++check, pause *= 2) {
        // Every check, the first included, waits before reading.
        co_await QCoro::sleepFor(pause);
        auto read = readDocuments(client, names);
        const auto [status, now] = co_await std::move(read);
        // A failed read uses up a check without a resend.
        if (!status.ok())
            continue;
        const Seen seen = lookAt(request, before, now);
        if (seen == Seen::Landed)
            co_return grpc::Status::OK;
        // Another change to the documents means this commit's effect can no longer be told apart.
        if (seen == Seen::ChangedByOthers)
            break;
        // Still the version read: the pin lets only one of the two land.
        auto resend = client->commit(request);
        last = co_await std::move(resend);
        if (last.ok())
            co_return last;
        // A definite refusal ends settling; an unknown answer or a refused pin goes back to
        // checking.
        if (!isUnknownOutcome(last) && !pinRefused(last))
            co_return last;
    }
    co_return grpc::Status(grpc::StatusCode::UNAVAILABLE,
                           "the answer to a commit was lost and whether it landed is unknown: " +
                               last.error_message());
}

} // namespace

QCoro::Task<grpc::Status> commitGuarded(std::shared_ptr<FirestoreClient> client,
                                        v1::CommitRequest request)
{
    const std::vector<std::string> names = incrementedNames(request);
    grpc::Status last;
    for (int round = 0; round < kReads; ++round) {
        auto read = readDocuments(client, names);
        auto [status, before] = co_await std::move(read);
        if (!status.ok())
            co_return status; // nothing sent
        // Rebuilt from the original request each round, so each attempt carries the versions just
        // read.
        v1::CommitRequest attempt = pinnedTo(request, before);
        auto send = client->commit(attempt);
        last = co_await std::move(send);
        if (isUnknownOutcome(last)) {
            auto settled = settle(client, std::move(attempt), std::move(before), std::move(last));
            last = co_await std::move(settled);
            co_return last;
        }
        // Success, or any error other than a refused pin, is final; a refused pin means a document
        // changed after the read, so the loop reads again.
        if (!pinRefused(last))
            co_return last;
    }
    // After kReads refused pins, the last refusal reaches the caller.
    co_return last;
}

} // namespace zelvanor::docdb::firestore
