#pragma once

#include "plugins/document_db/query_spec.h"
#include "plugins/document_db/write.h"

#include <QList>
#include <QString>

namespace zelvanor::docdb {

// A text is stored as UTF-8, which cannot hold a lone UTF-16 surrogate: such a text would come
// back with "?" in its place and no longer equal what was typed (a phone typed that way would
// find no customer). Both engines refuse it before anything is written or looked up.

// Whether every surrogate in `text` is one half of a pair.
bool isWellFormedText(const QString &text);

// Throws DbError invalid-argument when a field name, a text value at any depth, or a path
// segment holds a lone surrogate.
void requireWellFormedTexts(const QList<Write> &writes);
void requireWellFormedTexts(const QuerySpec &query);

} // namespace zelvanor::docdb
