/*
 * Looks up one field of a snapshot's data and returns its value, or nullopt when the field is
 * absent.
 */
#include "plugins/document_db/snapshot.h"

namespace zelvanor::docdb {

std::optional<Value> DocumentSnapshot::field(const QString &name) const
{
    const auto it = data.constFind(name);
    if (it == data.cend())
        return std::nullopt;
    return it.value();
}

} // namespace zelvanor::docdb
