/*
 * Checks the document codec from the outside: documents go through encodeDocument and come back
 * through decodeDocument, decodeField or a DocumentDecoder. The checks cover damaged input, which
 * must end in a DbError and nothing else, and reading one field by its UTF-8 name. They cover the
 * flag encodeDocument sets to say whether decoding will give the document back. They also cover
 * how one DocumentDecoder hands out a single shared object for equal maps and arrays across the
 * documents it decodes.
 */
#include "plugins/document_db/engines/sqlite/value_codec.h"
#include "plugins/document_db/error.h"

#include <gtest/gtest.h>

namespace zelvanor::docdb::sqlite {
namespace {

TEST(ValueCodecTest, DamagedBytesFailCleanly)
{
    // Nested array of maps, Arabic text, integer, double and timestamp, so the cut-off points fall
    // inside many different kinds of value.
    const Map document{{"items", Array{Map{{"name", "شاي"}, {"qty", qint64(2)}}}},
                       {"total", 12.5},
                       {"createdAt", Timestamp{1700000000, 5}}};
    const QByteArray bytes = encodeDocument(document);
    // The intact bytes must round-trip first, so the failures below come from the cutting and not
    // from a document that never decodes.
    EXPECT_EQ(Value(decodeDocument(bytes)), Value(document));
    // Every cut-short prefix and a few flipped bytes: an error, never a crash or a wrong read.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        try {
            // Size 0 is included, so even empty input must throw rather than give back an empty
            // map.
            decodeDocument(QByteArrayView(bytes.constData(), size));
            ADD_FAILURE() << "a prefix of " << size << " bytes decoded";
        } catch (const DbError &error) {
            // Truncation is reported as Internal, not as some other error code.
            EXPECT_EQ(error.code(), ErrorCode::Internal);
        }
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray flipped = bytes;
        // A byte set to 0xff may still decode to something; the test only demands that any throw
        // is a DbError, since any other exception escapes the try and fails the test.
        flipped[i] = char(0xff);
        try {
            decodeDocument(flipped);
        } catch (const DbError &) {
        }
    }
}

TEST(ValueCodecTest, OneFieldReadsWithoutTheRest)
{
    // One field of each kind, including a byte array holding a NUL, a negative timestamp and a
    // null Value, with "h" last so a lookup must walk past all the others.
    const Map document{{"a", Array{qint64(1), "x"}}, {"b", Map{{"c", qint64(1)}}},
                       {"d", -2.5}, {"e", QByteArray("\0", 1)}, {"f", Timestamp{-1, 7}},
                       {"g", Value()}, {"h", "last"}};
    const QByteArray bytes = encodeDocument(document);
    for (auto it = document.cbegin(); it != document.cend(); ++it) {
        // decodeField takes the name as UTF-8 bytes; for "g" it must return a present optional
        // that holds a null Value.
        const std::optional<Value> field = decodeField(bytes, it.key().toUtf8());
        ASSERT_TRUE(field.has_value()) << it.key().toStdString();
        EXPECT_EQ(*field, it.value()) << it.key().toStdString();
    }
    // An absent name gives nullopt, which keeps it apart from "g", whose value is null.
    EXPECT_FALSE(decodeField(bytes, "missing").has_value());
}

TEST(ValueCodecTest, EncodingTellsWhetherDecodingGivesTheDataBack)
{
    // A high surrogate with no low one after it; the cases below expect such text not to
    // round-trip.
    const QString lone(QChar(0xD800));
    const QString pair = QString::fromUcs4(U"\U0001F600");
    struct Case
    {
        const char *what;
        Map document;
        bool exact;
    };
    const QList<Case> cases = {
        {"every kind", {{"a", Array{qint64(1), 2.5, true, Value()}}, {"b", Timestamp{1, 2}},
                        {"c", QByteArray("\xff\0", 2)}, {"d", "شاي"}}, true},
        {"a surrogate pair", {{"emoji" + pair, pair}}, true},
        {"a lone surrogate in a text", {{"name", "a" + lone}}, false},
        {"a lone surrogate in a field name", {{lone, qint64(1)}}, false},
        {"one deep in an array", {{"items", Array{Map{{"name", lone}}}}}, false},
        {"a low surrogate alone", {{"name", QString(QChar(0xDC00)) + "b"}}, false},
    };
    for (const Case &c : cases) {
        // Starts at the opposite of the expected answer, so the check proves encodeDocument writes
        // the flag whichever way it goes.
        bool exact = !c.exact;
        const QByteArray bytes = encodeDocument(c.document, &exact);
        EXPECT_EQ(exact, c.exact) << c.what;
        // The flag must agree with the decoded data: equal when exact, different when not.
        EXPECT_EQ(Value(decodeDocument(bytes)) == Value(c.document), c.exact) << c.what;
    }
}

TEST(ValueCodecTest, ADecoderSharesEqualMapsAndArraysAcrossDocuments)
{
    const Map tea{{"name", "شاي"}, {"qty", qint64(1)}, {"price", 250.0}};
    // Equal to tea by value, since 1 and 1.0 compare equal, but it must not be shared with it.
    const Map teaAsDouble{{"name", "شاي"}, {"qty", 1.0}, {"price", 250.0}};
    const Map sugar{{"name", "سكر"}, {"qty", qint64(1)}, {"price", 250.0}};
    const QList<Map> documents = {
        {{"items", Array{tea, sugar}}, {"total", 500.0}},
        {{"items", Array{tea, sugar}}, {"total", 500.0}, {"paid", 100.0}},
        {{"items", Array{sugar, tea}}},
        {{"items", Array{teaAsDouble}}},
        {{"items", Array{}}, {"empty", Map{}}},
    };
    // One decoder for all five documents, so equal maps and arrays among them can come back as one
    // shared object.
    DocumentDecoder decoder;
    QList<Map> decoded;
    for (const Map &document : documents)
        decoded.append(decoder.decode(encodeDocument(document)));
    for (qsizetype i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(Value(decoded[i]), Value(documents[i])) << i;
        // Equal values, and the same kinds: 1 and 1.0 compare equal but are stored apart.
        EXPECT_EQ(Value(decodeDocument(encodeDocument(decoded[i]))), Value(documents[i])) << i;
    }
    const auto items = [&](qsizetype i) -> const Array & {
        return decoded[i].value("items").arrayValue();
    };
    // Documents 0 and 1 differ at the top level but have equal items arrays, so both hold the same
    // Array object.
    EXPECT_EQ(&items(0), &items(1)); // the whole list of lines
    EXPECT_NE(&items(0), &items(2));
    // Reordering the array breaks sharing of the array itself, yet each line map is still shared
    // at its new position.
    EXPECT_EQ(&items(0)[0].mapValue(), &items(2)[1].mapValue()); // each line
    EXPECT_EQ(&items(0)[1].mapValue(), &items(2)[0].mapValue());
    EXPECT_NE(&items(0)[0].mapValue(), &items(3)[0].mapValue());
    EXPECT_TRUE(items(3)[0].mapValue().value("qty").isDouble());
    EXPECT_TRUE(items(0)[0].mapValue().value("qty").isInteger());

    // Another decoder (another read) shares nothing with this one.
    DocumentDecoder other;
    const Map again = other.decode(encodeDocument(documents[0]));
    // Sharing lasts only within one decoder; a separate decoder builds its own objects.
    EXPECT_NE(&again.value("items").arrayValue(), &items(0));
}

} // namespace
} // namespace zelvanor::docdb::sqlite
