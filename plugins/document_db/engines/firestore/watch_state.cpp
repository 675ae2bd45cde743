/*
 * Follows one listen target through the service's listen stream and decides when a snapshot is
 * due. Document changes, deletes and removes edit m_working. A target change that marks a
 * consistent point while the target is current copies m_working into m_committed. takeSnapshot
 * then orders m_committed, diffs it against the last delivered list and keeps the result. After
 * resumeFrom, the cached documents are loaded when the next response is applied. A filter count
 * mismatch yields Restart and a removed target yields Error.
 */
#include "plugins/document_db/engines/firestore/watch_state.h"

#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace zelvanor::docdb::firestore {

// Without a query, no order is set and ordered() leaves documents as given.
WatchState::WatchState(const ResourceNames &names, std::optional<QuerySpec> query) : m_names(names)
{
    if (query)
        m_order.emplace(*query);
}

bool WatchState::concernsUs(const google::protobuf::RepeatedField<int32_t> &targets) const
{
    return std::find(targets.begin(), targets.end(), kTargetId) != targets.end();
}

void WatchState::streamRestarted(bool fromScratch)
{
    // A restart drops changes not yet committed and waits for CURRENT again. A restart from
    // scratch also forgets the resume token, any pending cached documents and all results. It sets
    // m_changed, so the next consistent point delivers the empty state.
    m_working = m_committed;
    m_current = false;
    if (fromScratch) {
        m_resumeToken.clear();
        m_resumedDocuments = {};
        m_working.clear();
        m_committed.clear();
        m_changed = true;
    }
}

void WatchState::resumeFrom(std::string resumeToken,
                            std::function<QList<DocumentSnapshot>()> documents)
{
    m_resumeToken = std::move(resumeToken);
    m_resumedDocuments = std::move(documents);
    m_changed = true; // the service's first consistent point is told even without changes
}

void WatchState::takeInResumedDocuments()
{
    // std::exchange takes the loader out before it is called, so it runs at most once.
    QList<DocumentSnapshot> documents = std::exchange(m_resumedDocuments, {})();
    m_committed.clear();
    m_committed.reserve(documents.size());
    for (const DocumentSnapshot &document : std::as_const(documents))
        m_committed.insert(QString::fromStdString(m_names.documentName(document.path)), document);
    m_working = m_committed;
    // Recording the cached documents as delivered makes the first snapshot report only differences
    // from them, not every document as added.
    m_lastDelivered = ordered(std::move(documents));
}

QList<DocumentSnapshot> WatchState::ordered(QList<DocumentSnapshot> documents) const
{
    if (m_order) {
        std::sort(documents.begin(), documents.end(),
                  [this](const DocumentSnapshot &a, const DocumentSnapshot &b) {
                      return m_order->lessThan(a, b);
                  });
    }
    return documents;
}

WatchState::Step WatchState::apply(const v1::ListenResponse &response)
{
    // Pending cached documents are taken in before any response is applied, so the response edits
    // them.
    if (m_resumedDocuments)
        takeInResumedDocuments();
    switch (response.response_type_case()) {
    case v1::ListenResponse::kTargetChange:
        return applyTargetChange(response.target_change());
    case v1::ListenResponse::kDocumentChange: {
        const auto &change = response.document_change();
        const QString key = QString::fromStdString(change.document().name());
        // A document listed for our target is inserted or replaced. One listed as removed from it
        // is dropped. Changes for other targets only are ignored.
        if (concernsUs(change.target_ids())) {
            m_working.insert(key, decodeDocument(m_names, change.document()));
            m_changed = true;
        } else if (concernsUs(change.removed_target_ids())) {
            m_changed |= m_working.remove(key) > 0;
        }
        return Step::None;
    }
    case v1::ListenResponse::kDocumentDelete:
        m_changed |=
            m_working.remove(QString::fromStdString(response.document_delete().document())) > 0;
        return Step::None;
    case v1::ListenResponse::kDocumentRemove:
        m_changed |=
            m_working.remove(QString::fromStdString(response.document_remove().document())) > 0;
        return Step::None;
    case v1::ListenResponse::kFilter:
        // For example, a count of 10 while 11 documents are held means the local set has drifted,
        // so the caller is told to restart.
        if (response.filter().target_id() == kTargetId &&
            response.filter().count() != m_working.size())
            return Step::Restart;
        return Step::None;
    default:
        return Step::None;
    }
}

WatchState::Step WatchState::applyTargetChange(const v1::TargetChange &change)
{
    // A change that lists no targets applies to every target, ours included.
    const bool ours = change.target_ids().empty() || concernsUs(change.target_ids());
    if (!ours)
        return Step::None;
    switch (change.target_change_type()) {
    case v1::TargetChange::REMOVE:
        // The service's cause becomes the error when one is given; otherwise a generic Internal
        // error is reported.
        m_error = change.has_cause()
                      ? errorFromStatus(grpc::Status(grpc::StatusCode(change.cause().code()),
                                                     change.cause().message()))
                      : DbError(ErrorCode::Internal, QStringLiteral("listen target removed"));
        return Step::Error;
    case v1::TargetChange::RESET:
        // A reset empties the working set and marks it changed.
        m_working.clear();
        m_changed = true;
        return Step::None;
    case v1::TargetChange::CURRENT:
        m_current = true;
        break;
    default:
        break;
    }
    // A change without targets marks a point where every target is consistent.
    const bool consistent = change.target_change_type() == v1::TargetChange::NO_CHANGE &&
                            change.target_ids().empty() && change.has_read_time();
    // A resume token is kept only at a consistent point or once the target is current, so resuming
    // never starts from an earlier, inconsistent position.
    if (!change.resume_token().empty() && (consistent || m_current))
        m_resumeToken = change.resume_token();
    if (!consistent || !m_current)
        return Step::None;
    // The working set becomes committed only when the point is consistent and the target is
    // current.
    m_committed = m_working;
    // After the first delivery, a consistent point with nothing changed produces no snapshot. The
    // first one is always delivered, even when it is empty.
    if (!m_changed && m_deliveredOnce)
        return Step::None;
    return Step::Snapshot;
}

QuerySnapshot WatchState::takeSnapshot()
{
    QList<DocumentSnapshot> documents = ordered(m_committed.values());
    QuerySnapshot snapshot;
    snapshot.changes = diffResults(m_lastDelivered, documents);
    snapshot.documents = documents;
    m_lastDelivered = std::move(documents);
    m_changed = false;
    m_deliveredOnce = true;
    return snapshot;
}

// Linear in the results' sizes when the lists mostly line up (a few documents added, removed
// or moved): a listener on a hundred thousand documents gets each snapshot without a pass over
// the whole list for every document.
QList<DocumentChange> diffResults(const QList<DocumentSnapshot> &before,
                                  const QList<DocumentSnapshot> &after)
{
    QSet<QString> inAfter;
    inAfter.reserve(after.size());
    for (const DocumentSnapshot &doc : after)
        inAfter.insert(doc.path.toString());
    QList<DocumentChange> changes;
    QList<DocumentSnapshot> working;
    QSet<QString> inWorking;
    working.reserve(before.size());
    // Removals come first, each with its index in the list as already shortened. Before [a,b,c]
    // and after [a,c] gives b removed at index 1.
    for (const DocumentSnapshot &old : before) {
        const QString key = old.path.toString();
        if (!inAfter.contains(key)) {
            changes.append({DocumentChange::Type::Removed, old, int(working.size()), -1});
            continue;
        }
        working.append(old);
        inWorking.insert(key);
    }
    // Each later document's index in `working` tracks its place in `after`, so the old index of a
    // document in its usual place is found at once.
    for (qsizetype newIndex = 0; newIndex < after.size(); ++newIndex) {
        const DocumentSnapshot &doc = after[newIndex];
        if (!inWorking.contains(doc.path.toString())) {
            changes.append({DocumentChange::Type::Added, doc, -1, int(newIndex)});
            // The insertion is clamped to the end, so an index past the current length appends.
            working.insert(qMin(newIndex, working.size()), doc);
            inWorking.insert(doc.path.toString());
            continue;
        }
        qsizetype oldIndex = newIndex;
        // When the guess misses, a linear scan finds the document. It is present because inWorking
        // holds its key.
        if (oldIndex >= working.size() || working[oldIndex].path != doc.path) {
            oldIndex = 0;
            while (working[oldIndex].path != doc.path)
                ++oldIndex;
        }
        const DocumentSnapshot &previous = working[oldIndex];
        // A document with the same update time and data is not reported.
        if (previous.updateTime == doc.updateTime && previous.data == doc.data)
            continue;
        changes.append({DocumentChange::Type::Modified, doc, int(oldIndex), int(newIndex)});
        // Moving it to its new index keeps the later positions lined up with `after`.
        working.removeAt(oldIndex);
        working.insert(qMin(newIndex, working.size()), doc);
    }
    return changes;
}

} // namespace zelvanor::docdb::firestore
