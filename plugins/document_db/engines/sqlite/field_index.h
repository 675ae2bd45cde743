#pragma once

#include "plugins/document_db/value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace zelvanor::docdb::sqlite {

// Which cached documents of one collection hold each text or truth value of a field, so an
// equality query over a collection kept in memory looks its documents up instead of testing
// every one. It must follow every change to the cached documents exactly.
class CollectionFieldIndex
{
public:
    // The look-up key of a value the index holds (a text or a truth value), none for others:
    // two values share a key exactly when they compare equal.
    static std::optional<QString> keyOf(const Value &value);

    bool covers(const QString &field) const { return m_fields.contains(field); }
    // Starts indexing a field; the caller then adds every cached document.
    void cover(const QString &field) { m_fields[field]; }
    void add(const QByteArray &id, const Map &data);
    void remove(const QByteArray &id, const Map &data);
    // The ids whose field holds the key's value, or null when none does.
    const QSet<QByteArray> *find(const QString &field, const QString &key) const;

private:
    QHash<QString, QHash<QString, QSet<QByteArray>>> m_fields; // field, key, ids
};

} // namespace zelvanor::docdb::sqlite
