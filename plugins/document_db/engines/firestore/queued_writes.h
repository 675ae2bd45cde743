#pragma once

#include "plugins/document_db/write.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace zelvanor::docdb::firestore {

// A commit as the local cache keeps it until the service has answered: its writes exactly,
// sentinels included, so that it can be sent again and applied again after a restart.
// Decoding throws DbError on damaged bytes.
QByteArray encodeQueuedWrites(const QList<Write> &writes);
QList<Write> decodeQueuedWrites(QByteArrayView bytes);

} // namespace zelvanor::docdb::firestore
