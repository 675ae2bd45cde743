/*
 * Tests the product record's conversion between a stored document and its fields, and the stock
 * check built on them. Reads take the id from the document path, fill defaults for absent or null
 * keys, and throw RecordReadError on wrong kinds or a missing document. Writes produce every key
 * with a server-set creation time, and isLowOnStock compares quantity with reorderLevel.
 */
#include "app/models/product.h"
#include "app/models/record_fields.h"
#include "tests/app/models/shop_document.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;
using zelvanor::testing::missingDocument;
using zelvanor::testing::shopDocument;

namespace {
// The last path segment, p1, becomes the product id on every read.
const QString kPath = QStringLiteral("stores/s1/products/p1");
}

TEST(ProductRecord, ReadsDefaultsForMissingAndNullKeys)
{
    const Map nulls = {{"name", Value()},     {"category", Value()}, {"price", Value()},
                       {"cost", Value()},     {"quantity", Value()}, {"reorderLevel", Value()},
                       {"createdAt", Value()}};
    for (const Map &data : {Map{}, nulls}) {
        const Product p = Product::fromDoc(shopDocument(kPath, data));
        // The id comes from the path, not the data, so it is p1 even with no keys.
        EXPECT_EQ(p.id, "p1");
        EXPECT_EQ(p.name, "");
        EXPECT_EQ(p.category, "");
        EXPECT_EQ(p.price, 0);
        EXPECT_EQ(p.cost, 0);
        EXPECT_EQ(p.quantity, 0);
        // An absent or null reorderLevel reads as 3, not 0, so a new product counts as low once
        // its quantity falls to 3.
        EXPECT_EQ(p.reorderLevel, 3);
        EXPECT_FALSE(p.createdAt.has_value());
    }
}

TEST(ProductRecord, ReadsStoredValues)
{
    // A fixed instant with milliseconds is used, so the trip through docdb::Timestamp can be
    // compared exactly.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'780'000'000'123);
    const Product p =
        Product::fromDoc(shopDocument(kPath, {{"name", "شاي"},
                                              {"category", "مواد غذائية"},
                                              {"price", qint64(1500)},
                                              {"cost", 1000.5},
                                              {"quantity", qint64(12)},
                                              {"reorderLevel", qint64(5)},
                                              {"createdAt", docdb::Timestamp::fromDateTime(at)}}));
    EXPECT_EQ(p.name, "شاي");
    EXPECT_EQ(p.category, "مواد غذائية");
    EXPECT_DOUBLE_EQ(p.price, 1500); // an integer reads as a double
    EXPECT_DOUBLE_EQ(p.cost, 1000.5);
    EXPECT_EQ(p.quantity, 12);
    EXPECT_EQ(p.reorderLevel, 5);
    ASSERT_TRUE(p.createdAt.has_value());
    EXPECT_EQ(p.createdAt->toMSecsSinceEpoch(), at.toMSecsSinceEpoch());
    // The time read back carries the local time spec.
    EXPECT_EQ(p.createdAt->timeSpec(), Qt::LocalTime);
}

TEST(ProductRecord, TruncatesStoredQuantitiesTowardZero)
{
    const struct
    {
        double stored;
        qint64 read;
    } cases[] = {{2.7, 2}, {-2.9, -2}, {2.0, 2}, {-0.5, 0}};
    // Stored fractions are cut toward zero, not floored: -2.9 gives -2 and -0.5 gives 0, for both
    // quantity and reorderLevel.
    for (const auto &c : cases) {
        const Product p = Product::fromDoc(
            shopDocument(kPath, {{"quantity", c.stored}, {"reorderLevel", c.stored}}));
        EXPECT_EQ(p.quantity, c.read) << c.stored;
        EXPECT_EQ(p.reorderLevel, c.read) << c.stored;
    }
}

TEST(ProductRecord, FailsOnValuesOfTheWrongKind)
{
    // Each case puts one value of the wrong kind in one key: a text, bool, date text or array
    // where a number, text or timestamp belongs.
    const Map cases[] = {
        {{"price", "1500"}},        {{"quantity", "3"}},     {{"name", qint64(7)}},
        {{"category", true}},       {{"reorderLevel", "3"}}, {{"createdAt", "2026-01-01"}},
        {{"cost", docdb::Array{}}},
    };
    for (const Map &data : cases)
        EXPECT_THROW(Product::fromDoc(shopDocument(kPath, data)), fields::RecordReadError)
            << data.firstKey().toStdString();
    // A document that does not exist fails the read instead of giving a product of defaults.
    EXPECT_THROW(Product::fromDoc(missingDocument(kPath)), fields::RecordReadError);
}

TEST(ProductRecord, IsLowOnStockAtOrBelowItsReorderLevel)
{
    const struct
    {
        Map data;
        bool low;
    } cases[] = {
        {{{"quantity", qint64(3)}}, true}, // default reorder level 3
        {{{"quantity", qint64(4)}}, false},
        {{{"quantity", qint64(-1)}}, true},
        {{{"quantity", qint64(10)}, {"reorderLevel", qint64(10)}}, true},
        {{{"quantity", qint64(1)}, {"reorderLevel", qint64(0)}}, false},
    };
    // Low means quantity <= reorderLevel: 3 against the default 3 is low and 4 is not, a negative
    // count is low, 10 against 10 is low, and with a level of 0 a quantity of 1 is not low.
    for (const auto &c : cases)
        EXPECT_EQ(Product::fromDoc(shopDocument(kPath, c.data)).isLowOnStock(), c.low);
}

TEST(ProductRecord, WritesEveryKeyWithTheServerTime)
{
    Product p;
    // The id is not among the written keys, since the document path carries it.
    p.id = "ignored";
    p.name = "سكر";
    p.category = "أخرى";
    p.price = 2000;
    p.cost = 1250.5;
    p.quantity = 7;
    p.reorderLevel = 2;
    p.createdAt = QDateTime::currentDateTime(); // never written: the server sets it
    const Map doc = p.toDoc();
    EXPECT_EQ(doc.keys(), (QStringList{"category", "cost", "createdAt", "name", "price", "quantity",
                                       "reorderLevel"}));
    EXPECT_EQ(doc["name"].stringValue(), "سكر");
    EXPECT_EQ(doc["category"].stringValue(), "أخرى");
    // price is written as a double, while quantity and reorderLevel keep the integer kind, the
    // same split the reader's tests use.
    EXPECT_TRUE(doc["price"].isDouble());
    EXPECT_EQ(doc["price"].doubleValue(), 2000);
    EXPECT_EQ(doc["cost"].doubleValue(), 1250.5);
    EXPECT_TRUE(doc["quantity"].isInteger());
    EXPECT_EQ(doc["quantity"].integerValue(), 7);
    EXPECT_TRUE(doc["reorderLevel"].isInteger());
    EXPECT_EQ(doc["reorderLevel"].integerValue(), 2);
    EXPECT_EQ(doc["createdAt"].kind(), Value::Kind::ServerTimestamp);
}
