/*
 * Copies each header pair onto the context as request metadata and, only for Deadline::Call, sets
 * a deadline kCallDeadline from now.
 */
#include "plugins/document_db/engines/firestore/call_context.h"

namespace zelvanor::docdb::firestore {

void prepareContext(grpc::ClientContext &context, const CallHeaders &headers, Deadline deadline)
{
    for (const auto &[key, value] : headers)
        context.AddMetadata(key, value);
    if (deadline == Deadline::Call)
        context.set_deadline(std::chrono::system_clock::now() + kCallDeadline);
}

} // namespace zelvanor::docdb::firestore
