#include "plugins/document_db/engines/sqlite/field_index.h"

namespace zelvanor::docdb::sqlite {

std::optional<QString> CollectionFieldIndex::keyOf(const Value &value)
{
    // Texts compare equal only to the very same text, truth values only to themselves.
    if (value.isString())
        return QLatin1Char('s') + value.stringValue();
    if (value.isBoolean())
        return QString::fromLatin1(value.booleanValue() ? "b1" : "b0");
    return std::nullopt;
}

void CollectionFieldIndex::add(const QByteArray &id, const Map &data)
{
    for (auto field = m_fields.begin(); field != m_fields.end(); ++field) {
        const auto value = data.constFind(field.key());
        if (value == data.cend())
            continue;
        if (const std::optional<QString> key = keyOf(value.value()))
            (*field)[*key].insert(id);
    }
}

void CollectionFieldIndex::remove(const QByteArray &id, const Map &data)
{
    for (auto field = m_fields.begin(); field != m_fields.end(); ++field) {
        const auto value = data.constFind(field.key());
        if (value == data.cend())
            continue;
        const std::optional<QString> key = keyOf(value.value());
        if (!key)
            continue;
        const auto ids = field->find(*key);
        if (ids == field->end())
            continue;
        ids->remove(id);
        if (ids->isEmpty())
            field->erase(ids);
    }
}

const QSet<QByteArray> *CollectionFieldIndex::find(const QString &field, const QString &key) const
{
    const auto indexed = m_fields.constFind(field);
    if (indexed == m_fields.cend())
        return nullptr;
    const auto ids = indexed->constFind(key);
    return ids == indexed->cend() ? nullptr : &ids.value();
}

} // namespace zelvanor::docdb::sqlite
