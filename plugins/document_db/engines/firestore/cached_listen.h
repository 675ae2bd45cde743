#pragma once

#include "plugins/document_db/engines/firestore/listen_stream.h"
#include "plugins/document_db/engines/firestore/local_cache.h"
#include "plugins/document_db/engines/firestore/write_queue.h"

#include <memory>

namespace zelvanor::docdb::firestore {

// A listener answered from the local cache: the service's results are stored there as they
// come and the listener hears the cache's view of them, with this client's queued commits
// applied. Its first result waits for the service's, unless the service cannot be reached
// (then the cache's comes, marked as from the cache); a queued commit that the service refuses
// is reported on its error callback, and the result rolled back.
Subscription listenThroughCache(std::shared_ptr<FirestoreClient> client,
                                std::shared_ptr<LocalCache> cache,
                                std::shared_ptr<WriteQueue> queue, std::optional<QuerySpec> query,
                                Path document, ListenStream::Callbacks callbacks);

} // namespace zelvanor::docdb::firestore
