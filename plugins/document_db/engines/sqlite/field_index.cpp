/*
 * Indexes, for each covered field, which cached documents hold a given text, true or false, so an
 * equality lookup costs one hash probe. add() and remove() walk every covered field of one
 * document's data, so remove() must receive the same data that add() got. Ids keeps a lone id
 * inline and moves to a set only when a second, different id arrives.
 */
#include "plugins/document_db/engines/sqlite/field_index.h"

#include <utility>

namespace zelvanor::docdb::sqlite {

void CollectionFieldIndex::Ids::insert(const QByteArray &id)
{
    if (m_many.isEmpty()) {
        // A repeated insert of the lone id leaves it as it is.
        if (m_one.isEmpty() || m_one == id) {
            m_one = id;
            return;
        }
        // A second distinct id: inserting a then b leaves m_one empty and m_many {a, b}. m_one is
        // used again only after the set has emptied.
        m_many.insert(std::exchange(m_one, QByteArray()));
    }
    m_many.insert(id);
}

void CollectionFieldIndex::Ids::remove(const QByteArray &id)
{
    if (m_one == id)
        m_one.clear();
    else
        m_many.remove(id);
}

void CollectionFieldIndex::cover(const QString &field, qsizetype documents)
{
    // Creates the field's entry even for zero documents, so covers() turns true. The reserve
    // allows one distinct text per document.
    m_fields[field].texts.reserve(documents);
}

void CollectionFieldIndex::add(const QByteArray &id, const Map &data)
{
    for (auto field = m_fields.begin(); field != m_fields.end(); ++field) {
        const auto value = data.constFind(field.key());
        if (value == data.cend())
            continue;
        // Numbers, nulls, maps and other kinds are skipped, and find() returns null for them.
        if (value->isString())
            field->texts[value->stringValue()].insert(id);
        else if (value->isBoolean())
            (value->booleanValue() ? field->trues : field->falses).insert(id);
    }
}

void CollectionFieldIndex::remove(const QByteArray &id, const Map &data)
{
    for (auto field = m_fields.begin(); field != m_fields.end(); ++field) {
        const auto value = data.constFind(field.key());
        if (value == data.cend())
            continue;
        if (value->isBoolean()) {
            (value->booleanValue() ? field->trues : field->falses).remove(id);
            continue;
        }
        if (!value->isString())
            continue;
        const auto ids = field->texts.find(value->stringValue());
        if (ids == field->texts.end())
            continue;
        ids->remove(id);
        // An emptied text entry is erased so find() answers null. The true and false lists stay,
        // and find() tests them for emptiness instead.
        if (ids->isEmpty())
            field->texts.erase(ids);
    }
}

const CollectionFieldIndex::Ids *CollectionFieldIndex::find(const QString &field,
                                                            const Value &value) const
{
    const auto indexed = m_fields.constFind(field);
    if (indexed == m_fields.cend())
        return nullptr;
    if (value.isBoolean()) {
        const Ids &ids = value.booleanValue() ? indexed->trues : indexed->falses;
        return ids.isEmpty() ? nullptr : &ids;
    }
    if (!value.isString())
        return nullptr;
    const auto ids = indexed->texts.constFind(value.stringValue());
    return ids == indexed->texts.cend() ? nullptr : &ids.value();
}

} // namespace zelvanor::docdb::sqlite
