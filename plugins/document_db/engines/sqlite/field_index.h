#pragma once

#include "plugins/document_db/value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>

namespace zelvanor::docdb::sqlite {

// Which cached documents of one collection hold each text or truth value of a field, so an
// equality query over a collection kept in memory looks its documents up instead of testing
// every one. It must follow every change to the cached documents exactly.
class CollectionFieldIndex
{
public:
    // The documents holding one value. Most values (a phone, a name) are held by one document,
    // which then costs no set of its own: a set per value made indexing a field of thousands of
    // documents take tens of milliseconds, most of it in memory handed over page by page.
    class Ids
    {
    public:
        void insert(const QByteArray &id);
        void remove(const QByteArray &id);
        bool isEmpty() const { return m_one.isEmpty() && m_many.isEmpty(); }
        template<typename Visit> void forEach(Visit visit) const
        {
            if (!m_one.isEmpty())
                visit(m_one);
            for (const QByteArray &id : m_many)
                visit(id);
        }

    private:
        QByteArray m_one; // the only one, while m_many is empty
        QSet<QByteArray> m_many;
    };

    // Whether the index holds a value: texts and truth values.
    static bool holds(const Value &value) { return value.isString() || value.isBoolean(); }

    bool covers(const QString &field) const { return m_fields.contains(field); }
    // Starts indexing a field; the caller then adds each of the `documents` cached documents.
    void cover(const QString &field, qsizetype documents);
    void add(const QByteArray &id, const Map &data);
    void remove(const QByteArray &id, const Map &data);
    // The ids whose field holds a value equal to `value`, or null when none does.
    const Ids *find(const QString &field, const Value &value) const;

private:
    // Texts by the stored text itself (shared, not copied); two values are equal exactly when
    // they are of one kind and the same text or truth value.
    struct FieldIds
    {
        QHash<QString, Ids> texts;
        Ids trues;
        Ids falses;
    };

    QHash<QString, FieldIds> m_fields; // by field
};

} // namespace zelvanor::docdb::sqlite
