#pragma once

#include "plugins/document_db/database.h"

#include <QCoro/QCoroTask>

namespace zelvanor::testing {

inline constexpr const char *kBatchCollection = "exit_batch";
inline constexpr const char *kFollowerDocument = "exit_follower/last";

// A batch of `size` documents under `root`, then, once the batch is answered, one more
// document: the shape of a sale whose stock-log entry follows it. Only a wait that delivers
// the batch's answer lets the follower be written.
inline QCoro::Task<void> commitBatchThenFollower(docdb::Database db, int size, QString root = {})
{
    const QString prefix = root.isEmpty() ? QString() : root + QLatin1Char('/');
    docdb::WriteBatch batch = db.batch();
    for (int i = 0; i < size; ++i) {
        const docdb::Map data{{"n", docdb::Value(qint64(i))}};
        batch.set(db.collection(prefix + QLatin1String(kBatchCollection))
                      .document(QStringLiteral("d%1").arg(i)),
                  data);
    }
    co_await batch.commit();
    const docdb::Map follower{{"after", docdb::Value(true)}};
    co_await db.document(prefix + QLatin1String(kFollowerDocument)).set(follower);
}

} // namespace zelvanor::testing
