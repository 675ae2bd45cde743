/*
 * Turns a document's map into a compact tagged byte form and back. Each value starts with a
 * one-byte tag; integers and timestamp seconds are zigzag varints, texts and bytes are
 * length-prefixed, and arrays and maps carry their body's byte length so a reader can skip or
 * share them whole. A stored document is a bare map body, with no tag or length. Decoding can
 * share repeated texts through TextCache and repeated small containers through ContainerCache;
 * DocumentDecoder keeps both across documents, decodeDocument shares nothing, and decodeField
 * reads one top-level field without decoding the rest.
 */
#include "plugins/document_db/engines/sqlite/value_codec.h"

#include "plugins/document_db/error.h"

#include <QHash>

#include <cstring>
#include <map>
#include <vector>

namespace zelvanor::docdb::sqlite {

namespace {

// Tag values are written into stored documents, so their order must not change: inserting or
// reordering entries would change how existing bytes decode.
enum Tag : quint8 {
    TagNull,
    TagFalse,
    TagTrue,
    TagInteger,
    TagDouble,
    TagTimestamp,
    TagString,
    TagBytes,
    TagArray,
    TagMap,
};

} // namespace

// Field names (and short texts) repeat from document to document: decoding shares one QString
// for each, which saves an allocation per field and the memory of every copy.
class TextCache
{
public:
    explicit TextCache(bool enabled) : m_enabled(enabled) {}
    void startDocument() { m_position = 0; }
    QString text(QByteArrayView utf8, bool always)
    {
        // Map keys (always) are shared unconditionally; other texts are shared only when at most
        // 24 bytes long and while the cache holds at most 20000 texts.
        if (!m_enabled || (!always && (utf8.size() > 24 || m_texts.size() > 20000)))
            return QString::fromUtf8(utf8.data(), utf8.size());
        // Documents of one collection mostly repeat the previous one's texts in the same places.
        const size_t position = m_position++;
        // Each shared text takes the next slot for the current document; if the previous
        // document's text in that slot has the same bytes, it is returned without hashing, e.g. a
        // second invoice whose keys come in the same order hits every slot.
        if (position < m_recent.size() && QByteArrayView(m_recent[position].first) == utf8)
            return m_recent[position].second;
        // The probe wraps the reader's bytes without copying; only a newly inserted key is copied,
        // because the cache may outlive the bytes being read.
        const QByteArray probe = QByteArray::fromRawData(utf8.data(), utf8.size());
        auto it = m_texts.constFind(probe);
        if (it == m_texts.cend())
            it = m_texts.insert(QByteArray(utf8.data(), utf8.size()),
                                QString::fromUtf8(utf8.data(), utf8.size()));
        // Only the first 256 slots of a document are remembered; later texts still go through the
        // hash.
        if (position < 256) {
            if (position >= m_recent.size())
                m_recent.resize(position + 1);
            m_recent[position] = {it.key(), it.value()};
        }
        return it.value();
    }

private:
    bool m_enabled;
    size_t m_position = 0;
    QHash<QByteArray, QString> m_texts;
    std::vector<std::pair<QByteArray, QString>> m_recent;
};

// Small maps and arrays repeat from document to document too (an invoice's lines: the same
// product sold again at the same price): decoding shares one value for equal stored bytes, so
// a read of years of sales holds each such line once. Equal bytes decode to the same value
// exactly, kinds included (1 and 1.0 are stored apart).
class ContainerCache
{
public:
    const Value *find(quint8 tag, QByteArrayView bytes) const
    {
        // Bodies over 1024 bytes are neither looked up nor kept, bounding the memory one entry can
        // hold.
        if (bytes.size() > kMaxBytes)
            return nullptr;
        const auto &values = of(tag);
        const auto it = values.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        return it == values.cend() ? nullptr : &it.value();
    }
    void keep(quint8 tag, QByteArrayView bytes, const Value &value)
    {
        auto &values = of(tag);
        // Once a kind holds 50000 entries, further distinct bodies decode fresh and are not kept.
        if (bytes.size() <= kMaxBytes && values.size() < kMaxEntries)
            values.insert(QByteArray(bytes.data(), bytes.size()), value);
    }

private:
    static constexpr qsizetype kMaxBytes = 1024;
    // Bounds what a read of distinct values costs.
    static constexpr qsizetype kMaxEntries = 50000;

    // Maps and arrays are kept apart so equal body bytes of the two kinds never answer for each
    // other.
    QHash<QByteArray, Value> &of(quint8 tag) { return tag == TagMap ? m_maps : m_arrays; }
    const QHash<QByteArray, Value> &of(quint8 tag) const
    {
        return tag == TagMap ? m_maps : m_arrays;
    }

    QHash<QByteArray, Value> m_maps;
    QHash<QByteArray, Value> m_arrays;
};

namespace {

// Base-128, low groups first, with the high bit marking more to come; e.g. 300 is written as 0xAC
// 0x02. A 64-bit value takes at most 10 bytes.
void putVarint(QByteArray &out, quint64 value)
{
    char buffer[10];
    int n = 0;
    while (value >= 0x80) {
        buffer[n++] = char((value & 0x7f) | 0x80);
        value >>= 7;
    }
    buffer[n++] = char(value);
    out.append(buffer, n);
}

// Interleaves signs so small magnitudes stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
quint64 zigzag(qint64 value)
{
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

// Inverts zigzag: 3 gives 1 ^ -1, that is -2.
qint64 unzigzag(quint64 value)
{
    return qint64(value >> 1) ^ -qint64(value & 1);
}

void putBytes(QByteArray &out, const char *data, qsizetype size)
{
    putVarint(out, quint64(size));
    out.append(data, size);
}

// Whether decoding gives back exactly what was encoded: UTF-8 has no form for a lone
// surrogate, so a text holding one reads back with U+FFFD in its place.
struct Exactness
{
    bool exact = true;
    void check(const QString &text)
    {
        if (exact && !QStringView(text).isValidUtf16())
            exact = false;
    }
};

void encodeValue(QByteArray &out, const Value &value, Exactness &exactness);

void encodeMapBody(QByteArray &out, const Map &map, Exactness &exactness)
{
    // Keys go out in the map's iteration order; mapBody relies on this to append each decoded key
    // at the end.
    putVarint(out, quint64(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        exactness.check(it.key());
        const QByteArray key = it.key().toUtf8();
        putBytes(out, key.constData(), key.size());
        encodeValue(out, it.value(), exactness);
    }
}

// Writes a container with its byte length in front.
template<typename Body> void encodeContainer(QByteArray &out, Tag tag, Body body)
{
    out.append(char(tag));
    // The body is built separately because its byte length must come before it.
    QByteArray inner;
    body(inner);
    putBytes(out, inner.constData(), inner.size());
}

void encodeValue(QByteArray &out, const Value &value, Exactness &exactness)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        out.append(char(TagNull));
        return;
    case Value::Kind::Boolean:
        out.append(char(value.booleanValue() ? TagTrue : TagFalse));
        return;
    case Value::Kind::Integer:
        out.append(char(TagInteger));
        putVarint(out, zigzag(value.integerValue()));
        return;
    case Value::Kind::Double: {
        out.append(char(TagDouble));
        const double d = value.doubleValue();
        char raw[8];
        // The double's 8 bytes are copied as they lie in memory, so the stored form follows the
        // machine's byte order.
        std::memcpy(raw, &d, 8);
        out.append(raw, 8);
        return;
    }
    case Value::Kind::Timestamp:
        out.append(char(TagTimestamp));
        putVarint(out, zigzag(value.timestampValue().seconds));
        // Nanoseconds go as an unsigned 32-bit varint; decoding refuses any above 999999999.
        putVarint(out, quint64(quint32(value.timestampValue().nanos)));
        return;
    case Value::Kind::String: {
        out.append(char(TagString));
        exactness.check(value.stringValue());
        const QByteArray utf8 = value.stringValue().toUtf8();
        putBytes(out, utf8.constData(), utf8.size());
        return;
    }
    case Value::Kind::Bytes:
        out.append(char(TagBytes));
        putBytes(out, value.bytesValue().constData(), value.bytesValue().size());
        return;
    case Value::Kind::Array:
        encodeContainer(out, TagArray, [&](QByteArray &inner) {
            putVarint(inner, quint64(value.arrayValue().size()));
            for (const Value &element : value.arrayValue())
                encodeValue(inner, element, exactness);
        });
        return;
    case Value::Kind::Map:
        encodeContainer(out, TagMap, [&](QByteArray &inner) {
            encodeMapBody(inner, value.mapValue(), exactness);
        });
        return;
    default:
        // Any kind without a case here cannot be stored and is refused as an invalid argument.
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("a value of this kind cannot be stored: ") +
                          value.debugString());
    }
}

[[noreturn]] void damaged()
{
    throw DamagedBytes();
}

class Reader
{
public:
    Reader(QByteArrayView bytes, TextCache &cache, ContainerCache *containers = nullptr)
        : m_p(bytes.data()), m_end(bytes.data() + bytes.size()), m_cache(cache),
          m_containers(containers)
    {
    }
    Reader inner(QByteArrayView bytes) const { return Reader(bytes, m_cache, m_containers); }

    bool atEnd() const { return m_p == m_end; }
    quint8 byte()
    {
        if (m_p == m_end)
            damaged();
        return quint8(*m_p++);
    }
    quint64 varint()
    {
        quint64 value = 0;
        // Shifts 0 through 63 allow ten bytes; a tenth byte with its continuation bit still set
        // marks the bytes as damaged.
        for (int shift = 0; shift < 64; shift += 7) {
            const quint8 b = byte();
            value |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80))
                return value;
        }
        damaged();
    }
    QByteArrayView take(quint64 size)
    {
        // Comparing in unsigned arithmetic keeps a huge damaged length from wrapping into a view
        // past the end.
        if (size > quint64(m_end - m_p))
            damaged();
        QByteArrayView view(m_p, qsizetype(size));
        m_p += size;
        return view;
    }
    QByteArrayView lengthPrefixed() { return take(varint()); }

    Value value();
    Map mapBody();

private:
    Value container(quint8 tag);
    Value containerBody(quint8 tag, QByteArrayView body) const;

    const char *m_p;
    const char *m_end;
    TextCache &m_cache;
    ContainerCache *m_containers; // none: nothing to share with
};

Value Reader::value()
{
    const quint8 tag = byte();
    switch (tag) {
    case TagNull:
        return Value();
    case TagFalse:
        return Value(false);
    case TagTrue:
        return Value(true);
    case TagInteger:
        return Value(unzigzag(varint()));
    case TagDouble: {
        double d;
        std::memcpy(&d, take(8).data(), 8);
        return Value(d);
    }
    case TagTimestamp: {
        const qint64 seconds = unzigzag(varint());
        const quint64 nanos = varint();
        if (nanos > 999999999)
            damaged();
        return Value(Timestamp{seconds, qint32(nanos)});
    }
    case TagString:
        return Value(m_cache.text(lengthPrefixed(), false));
    case TagBytes: {
        const QByteArrayView raw = lengthPrefixed();
        return Value(QByteArray(raw.data(), raw.size()));
    }
    case TagArray:
    case TagMap:
        return container(tag);
    default:
        damaged();
    }
}

Value Reader::container(quint8 tag)
{
    const QByteArrayView body = lengthPrefixed();
    if (!m_containers)
        return containerBody(tag, body);
    // A body seen before returns the value kept for those bytes instead of being decoded again.
    if (const Value *kept = m_containers->find(tag, body))
        return *kept;
    Value value = containerBody(tag, body);
    m_containers->keep(tag, body, value);
    return value;
}

Value Reader::containerBody(quint8 tag, QByteArrayView body) const
{
    Reader in = inner(body);
    if (tag == TagMap) {
        Map map = in.mapBody();
        // A container's decoded contents must fill its declared length exactly; leftover bytes
        // mean damage.
        if (!in.atEnd())
            damaged();
        return Value(std::move(map));
    }
    const quint64 count = in.varint();
    // Each element takes at least one byte, so a count above the remaining bytes is damaged; this
    // also caps what reserve can allocate.
    if (count > quint64(in.m_end - in.m_p))
        damaged();
    Array array;
    array.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i)
        array.append(in.value());
    if (!in.atEnd())
        damaged();
    return Value(std::move(array));
}

Map Reader::mapBody()
{
    const quint64 count = varint();
    std::map<QString, Value> entries;
    for (quint64 i = 0; i < count; ++i) {
        // Keys are always shared, regardless of their length or the cache's size.
        QString key = m_cache.text(lengthPrefixed(), true);
        // Keys were written in the map's own order, so each goes at the end.
        entries.emplace_hint(entries.end(), std::move(key), value());
    }
    return Map(std::move(entries));
}

} // namespace

QByteArray encodeDocument(const Map &data, bool *decodesExactly)
{
    QByteArray out;
    out.reserve(256);
    Exactness exactness;
    encodeMapBody(out, data, exactness);
    // decodesExactly is optional; it reports false when any key or text held a lone surrogate.
    if (decodesExactly)
        *decodesExactly = exactness.exact;
    return out;
}

namespace {

Map decodeWith(QByteArrayView bytes, TextCache &cache, ContainerCache *containers = nullptr)
{
    // Restarting the slot count lines each document's texts up with the previous document's texts
    // at the same positions.
    cache.startDocument();
    Reader reader(bytes, cache, containers);
    Map map = reader.mapBody();
    // Bytes left after the top-level map mean the document is damaged.
    if (!reader.atEnd())
        damaged();
    return map;
}

} // namespace

Map decodeDocument(QByteArrayView bytes)
{
    // Nothing to share texts with in one document: a cache would only cost its allocations.
    TextCache noSharing(false);
    return decodeWith(bytes, noSharing);
}

DocumentDecoder::DocumentDecoder()
    : m_cache(std::make_unique<TextCache>(true)), m_containers(std::make_unique<ContainerCache>())
{
}

DocumentDecoder::~DocumentDecoder() = default;

Map DocumentDecoder::decode(QByteArrayView bytes)
{
    // The caches live as long as this decoder, so a run of documents decoded with it share texts
    // and containers.
    return decodeWith(bytes, *m_cache, m_containers.get());
}

std::optional<Value> decodeField(QByteArrayView bytes, const QByteArray &utf8Name)
{
    TextCache cache(false);
    Reader reader(bytes, cache);
    const quint64 count = reader.varint();
    for (quint64 i = 0; i < count; ++i) {
        const QByteArrayView key = reader.lengthPrefixed();
        // Keys are compared as raw UTF-8 bytes against utf8Name, with no QString made; the first
        // equal key is the one decoded.
        if (key == QByteArrayView(utf8Name))
            return reader.value();
        // Skip the value: scalars are short, containers and texts carry their length.
        const quint8 tag = reader.byte();
        switch (tag) {
        case TagNull:
        case TagFalse:
        case TagTrue:
            break;
        case TagInteger:
            reader.varint();
            break;
        case TagDouble:
            reader.take(8);
            break;
        case TagTimestamp:
            reader.varint();
            reader.varint();
            break;
        case TagString:
        case TagBytes:
        case TagArray:
        case TagMap:
            reader.lengthPrefixed();
            break;
        default:
            damaged();
        }
    }
    // An absent field gives no value; bytes after the map are not examined.
    return std::nullopt;
}

// The message names no document; throwDamagedDocument adds the path when the caller knows it.
DamagedBytes::DamagedBytes()
    : DbError(ErrorCode::Internal, QStringLiteral("a stored document is damaged"))
{
}

void throwDamagedDocument(const QString &documentPath)
{
    throw DbError(ErrorCode::Internal,
                  QStringLiteral("a stored document is damaged: ") + documentPath);
}

} // namespace zelvanor::docdb::sqlite
