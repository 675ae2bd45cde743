/*
 * Checks how an inventory log entry is read from a stored document and written back. It covers
 * defaults for missing keys, a quantity delta that must be an integer, type names matched exactly
 * with a fallback, and a written map that carries every key. Each read goes through entryOf, so
 * only the field data varies between cases.
 */
#include "app/models/inventory_log.h"
#include "app/models/record_fields.h"
#include "tests/app/models/shop_document.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;
using zelvanor::testing::shopDocument;

namespace {
// Puts the fields in an existing document at one fixed log path and reads it. A RecordReadError
// from the read reaches the calling test as a throw.
InventoryLogEntry entryOf(Map data)
{
    return InventoryLogEntry::fromDoc(shopDocument("stores/s1/inventoryLog/l1", std::move(data)));
}
} // namespace

TEST(InventoryLogRecord, ReadsDefaultsAndValues)
{
    // With no keys at all the type falls back to edited, the same fallback an unknown or wrongly
    // cased name gets in the later test.
    const InventoryLogEntry empty = entryOf({});
    EXPECT_EQ(empty.productId, "");
    EXPECT_EQ(empty.productName, "");
    EXPECT_EQ(empty.type, InventoryLogType::edited);
    EXPECT_FALSE(empty.quantityDelta);
    EXPECT_FALSE(empty.note);
    EXPECT_FALSE(empty.createdAt);

    // A restocked entry with a negative delta reads without complaint, so type and delta are read
    // independently, with no check of one against the other.
    const InventoryLogEntry e = entryOf({{"productId", "p1"},
                                         {"productName", "شاي"},
                                         {"type", "restocked"},
                                         {"quantityDelta", qint64(-4)},
                                         {"note", "تعديل بيانات المنتج"}});
    EXPECT_EQ(e.productId, "p1");
    EXPECT_EQ(e.productName, "شاي");
    EXPECT_EQ(e.type, InventoryLogType::restocked);
    EXPECT_EQ(e.quantityDelta, -4);
    EXPECT_EQ(e.note, "تعديل بيانات المنتج");
}

TEST(InventoryLogRecord, AcceptsOnlyAnIntegerQuantityDelta)
{
    EXPECT_EQ(entryOf({{"quantityDelta", qint64(5)}}).quantityDelta, 5);
    EXPECT_EQ(entryOf({{"quantityDelta", qint64(0)}}).quantityDelta, 0);
    // A null delta reads as no value rather than failing, unlike the wrong kinds below.
    EXPECT_FALSE(entryOf({{"quantityDelta", Value()}}).quantityDelta);
    // The whole-valued double 5.0 is refused as well, so only the integer kind is accepted;
    // debugString names the failing value in the test output.
    for (const Value &stored : {Value(5.0), Value(-2.5), Value("5")})
        EXPECT_THROW(entryOf({{"quantityDelta", stored}}), fields::RecordReadError)
            << stored.debugString().toStdString();
}

TEST(InventoryLogRecord, MatchesTypesByExactNameElseEdited)
{
    const struct
    {
        Value stored;
        InventoryLogType type;
    } cases[] = {
        {"added", InventoryLogType::added},    {"restocked", InventoryLogType::restocked},
        {"edited", InventoryLogType::edited},  {"deleted", InventoryLogType::deleted},
        {"Added", InventoryLogType::edited},   {"sold", InventoryLogType::edited},
        {qint64(1), InventoryLogType::edited}, {Value(), InventoryLogType::edited},
    };
    // Matching is case-sensitive: "Added" and the unknown "sold" fall to edited, and so do a
    // number and a null, all without throwing.
    for (const auto &c : cases)
        EXPECT_EQ(entryOf({{"type", c.stored}}).type, c.type)
            << c.stored.debugString().toStdString();
}

TEST(InventoryLogRecord, WritesEveryKeyWithNullsForNoValue)
{
    // Aggregate order is productId, productName, type, quantityDelta, note, createdAt, with both
    // optionals empty.
    InventoryLogEntry e{"p1", "شاي", InventoryLogType::deleted, std::nullopt, std::nullopt, {}};
    Map doc = e.toDoc();
    // Unset optionals still appear as keys; the expected list is in alphabetical order.
    EXPECT_EQ(doc.keys(), (QStringList{"createdAt", "note", "productId", "productName",
                                       "quantityDelta", "type"}));
    EXPECT_EQ(doc["type"].stringValue(), "deleted");
    EXPECT_TRUE(doc["quantityDelta"].isNull());
    EXPECT_TRUE(doc["note"].isNull());
    // createdAt is written as a server-timestamp placeholder, not from the entry's own empty
    // value.
    EXPECT_EQ(doc["createdAt"].kind(), Value::Kind::ServerTimestamp);

    // Filling the optionals turns the nulls into typed values, and the delta is written with the
    // integer kind, not as a double.
    e.type = InventoryLogType::added;
    e.quantityDelta = 10;
    e.note = "n";
    doc = e.toDoc();
    EXPECT_EQ(doc["type"].stringValue(), "added");
    EXPECT_TRUE(doc["quantityDelta"].isInteger());
    EXPECT_EQ(doc["quantityDelta"].integerValue(), 10);
    EXPECT_EQ(doc["note"].stringValue(), "n");
}
