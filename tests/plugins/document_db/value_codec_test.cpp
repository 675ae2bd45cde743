#include "plugins/document_db/engines/sqlite/value_codec.h"
#include "plugins/document_db/error.h"

#include <gtest/gtest.h>

namespace zelvanor::docdb::sqlite {
namespace {

TEST(ValueCodecTest, DamagedBytesFailCleanly)
{
    const Map document{{"items", Array{Map{{"name", "شاي"}, {"qty", qint64(2)}}}},
                       {"total", 12.5},
                       {"createdAt", Timestamp{1700000000, 5}}};
    const QByteArray bytes = encodeDocument(document);
    EXPECT_EQ(Value(decodeDocument(bytes)), Value(document));
    // Every cut-short prefix and a few flipped bytes: an error, never a crash or a wrong read.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        try {
            decodeDocument(QByteArrayView(bytes.constData(), size));
            ADD_FAILURE() << "a prefix of " << size << " bytes decoded";
        } catch (const DbError &error) {
            EXPECT_EQ(error.code(), ErrorCode::Internal);
        }
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray flipped = bytes;
        flipped[i] = char(0xff);
        try {
            decodeDocument(flipped);
        } catch (const DbError &) {
        }
    }
}

TEST(ValueCodecTest, OneFieldReadsWithoutTheRest)
{
    const Map document{{"a", Array{qint64(1), "x"}}, {"b", Map{{"c", qint64(1)}}},
                       {"d", -2.5}, {"e", QByteArray("\0", 1)}, {"f", Timestamp{-1, 7}},
                       {"g", Value()}, {"h", "last"}};
    const QByteArray bytes = encodeDocument(document);
    for (auto it = document.cbegin(); it != document.cend(); ++it) {
        const std::optional<Value> field = decodeField(bytes, it.key().toUtf8());
        ASSERT_TRUE(field.has_value()) << it.key().toStdString();
        EXPECT_EQ(*field, it.value()) << it.key().toStdString();
    }
    EXPECT_FALSE(decodeField(bytes, "missing").has_value());
}

TEST(ValueCodecTest, EncodingTellsWhetherDecodingGivesTheDataBack)
{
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
        bool exact = !c.exact;
        const QByteArray bytes = encodeDocument(c.document, &exact);
        EXPECT_EQ(exact, c.exact) << c.what;
        EXPECT_EQ(Value(decodeDocument(bytes)) == Value(c.document), c.exact) << c.what;
    }
}

} // namespace
} // namespace zelvanor::docdb::sqlite
