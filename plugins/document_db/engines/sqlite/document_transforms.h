#pragma once

#include "plugins/document_db/value.h"
#include "plugins/document_db/write.h"

#include <QList>

#include <optional>

namespace zelvanor::docdb::sqlite {

// Throws DbError(InvalidArgument) for a write the database refuses (a collection path,
// sentinels inside arrays, field deletion outside update and set-with-merge, an empty field
// name, a timestamp out of range), before anything is touched.
void validateWrites(const QList<Write> &writes);

// The document after `write`, given what is stored (nullopt: missing). Returns nullopt when
// the write deletes it; throws DbError(NotFound) for an update of a missing document.
// Sentinels resolve here: every server timestamp becomes `commitTime`.
std::optional<Map> applyWrite(const Write &write, const std::optional<Map> &current,
                              const Timestamp &commitTime);
// The same with the commit time still unknown: server timestamps become null.
std::optional<Map> applyWrite(const Write &write, const std::optional<Map> &current,
                              const std::optional<Timestamp> &commitTime);

// Whether the write needs the stored document (merge, update).
bool writeReadsCurrent(const Write &write);

} // namespace zelvanor::docdb::sqlite
