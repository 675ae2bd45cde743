#pragma once

#include "plugins/document_db/error.h"
#include "plugins/document_db/value.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

namespace zelvanor::docdb::sqlite {

// The stored form of a document's data: a compact tagged binary encoding that keeps every
// kind exactly (an integer stays an integer, 5.0 stays a double). Containers carry their byte
// length so a reader can pick one top-level field without decoding the rest.
// Encoding expects values without sentinels; decoding throws DbError on damaged bytes.
// `decodesExactly`, when given, tells whether decoding the bytes gives back `data` itself.
QByteArray encodeDocument(const Map &data, bool *decodesExactly = nullptr);
Map decodeDocument(QByteArrayView bytes);
class TextCache;
class ContainerCache;

// Decodes many documents in a row, sharing one copy of the texts they repeat (field names) and
// of the small maps and arrays they repeat (equal lines of sales).
class DocumentDecoder
{
public:
    DocumentDecoder();
    ~DocumentDecoder();
    Map decode(QByteArrayView bytes);

private:
    std::unique_ptr<TextCache> m_cache;
    std::unique_ptr<ContainerCache> m_containers;
};

// One top-level field, or nullopt when the document lacks it.
std::optional<Value> decodeField(QByteArrayView bytes, const QByteArray &utf8Name);

// What decoding throws for damaged bytes. Whoever knows which document they came from throws
// damagedDocument() instead, so that the damage can be found and mended.
class DamagedBytes : public DbError
{
public:
    DamagedBytes();
};
[[noreturn]] void throwDamagedDocument(const QString &documentPath);

} // namespace zelvanor::docdb::sqlite
