#pragma once

#include "plugins/document_db/engines/firestore/query_encoder.h"
#include "plugins/document_db/engines/firestore/value_codec.h"
#include "plugins/document_db/error.h"

#include <google/firestore/v1/firestore.pb.h>

#include <QHash>

#include <functional>

#include <optional>

namespace zelvanor::docdb::firestore {

// Follows the responses of one listen target and says when a consistent result is ready:
// changes pile up until the service marks a point in time at which the target is current.
class WatchState
{
public:
    static constexpr int kTargetId = 1;

    enum class Step {
        None,     // nothing to deliver yet
        Snapshot, // a new consistent result: take it with takeSnapshot()
        Error,    // the service dropped the target; error() says why
        Restart,  // our view disagrees with the service's: listen again from scratch
    };

    WatchState(const ResourceNames &names, std::optional<QuerySpec> query);

    Step apply(const v1::ListenResponse &response);
    QuerySnapshot takeSnapshot();
    const DbError &error() const { return *m_error; }

    bool hasDelivered() const { return m_deliveredOnce; }
    // The service has sent the target's whole current result on this stream.
    bool isCurrent() const { return m_current; }
    const std::string &resumeToken() const { return m_resumeToken; }
    // A new stream starts: changes not yet made consistent are dropped.
    void streamRestarted(bool fromScratch);
    // Before the first stream: the target as an earlier listener left it, `documents` being
    // what the service held in it at `resumeToken`. Results are told as changes to those. The
    // documents are made and taken in when the first answer comes, on the stream's reader
    // thread.
    void resumeFrom(std::string resumeToken, std::function<QList<DocumentSnapshot>()> documents);

private:
    Step applyTargetChange(const v1::TargetChange &change);
    QList<DocumentSnapshot> ordered(QList<DocumentSnapshot> documents) const;
    void takeInResumedDocuments();
    bool concernsUs(const google::protobuf::RepeatedField<int32_t> &targets) const;

    const ResourceNames &m_names;
    std::optional<QueryOrder> m_order; // absent: a single-document target
    QHash<QString, DocumentSnapshot> m_committed; // the last consistent result
    QHash<QString, DocumentSnapshot> m_working;   // with the changes received since
    QList<DocumentSnapshot> m_lastDelivered;
    bool m_current = false;
    bool m_changed = true; // the first consistent point is delivered even when empty
    bool m_deliveredOnce = false;
    std::string m_resumeToken;
    std::function<QList<DocumentSnapshot>()> m_resumedDocuments;
    std::optional<DbError> m_error;
};

// The difference between two ordered results, as listeners receive it.
QList<DocumentChange> diffResults(const QList<DocumentSnapshot> &before,
                                  const QList<DocumentSnapshot> &after);

} // namespace zelvanor::docdb::firestore
