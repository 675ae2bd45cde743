/*
 * Tests the ChatMessage and BackupRecord records against documents made by shopDocument. Each is
 * checked for the defaults of an empty map, for typed values, for values of the wrong kind failing
 * the read, and for writing every key with a server-time createdAt.
 */
#include "app/models/backup_record.h"
#include "app/models/chat_message.h"
#include "app/models/record_fields.h"
#include "tests/app/models/shop_document.h"

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;
using zelvanor::testing::shopDocument;

TEST(ChatMessageRecord, ReadsDefaultsAndValues)
{
    // An empty map yields empty texts and false for every flag.
    const ChatMessage empty = ChatMessage::fromDoc(shopDocument("stores/s1/messages/m1", {}));
    EXPECT_EQ(empty.text, "");
    EXPECT_FALSE(empty.fromAdmin);
    EXPECT_EQ(empty.senderName, "");
    EXPECT_FALSE(empty.readByAdmin);
    EXPECT_FALSE(empty.readByStore); // written by another program without the flag: unread

    const ChatMessage m =
        ChatMessage::fromDoc(shopDocument("stores/s1/messages/m1", {{"text", "مرحبا"},
                                                                    {"fromAdmin", true},
                                                                    {"senderName", "الإدارة"},
                                                                    {"readByAdmin", true},
                                                                    {"readByStore", Value()}}));
    EXPECT_EQ(m.text, "مرحبا");
    EXPECT_TRUE(m.fromAdmin);
    EXPECT_EQ(m.senderName, "الإدارة");
    EXPECT_TRUE(m.readByAdmin);
    EXPECT_FALSE(m.readByStore);
    // The integer 1 is not a boolean, the text "true" is not a boolean, and an integer is not
    // text; each of these fails the read.
    for (const Map &data :
         {Map{{"fromAdmin", qint64(1)}}, Map{{"readByStore", "true"}}, Map{{"text", qint64(1)}}})
        EXPECT_THROW(ChatMessage::fromDoc(shopDocument("stores/s1/messages/m1", data)),
                     fields::RecordReadError);
}

TEST(ChatMessageRecord, WritesEveryKey)
{
    // Aggregate order: text, fromAdmin, senderName, readByAdmin, readByStore, as the checks below
    // show.
    const Map doc = ChatMessage{"مرحبا", false, "محل", false, true}.toDoc();
    EXPECT_EQ(doc.keys(), (QStringList{"createdAt", "fromAdmin", "readByAdmin", "readByStore",
                                       "senderName", "text"}));
    EXPECT_EQ(doc["text"].stringValue(), "مرحبا");
    EXPECT_FALSE(doc["fromAdmin"].booleanValue());
    EXPECT_EQ(doc["senderName"].stringValue(), "محل");
    EXPECT_FALSE(doc["readByAdmin"].booleanValue());
    EXPECT_TRUE(doc["readByStore"].booleanValue());
    EXPECT_EQ(doc["createdAt"].kind(), Value::Kind::ServerTimestamp);
}

TEST(BackupRecordRecord, ReadsAndWritesItsCounts)
{
    // The id comes from the path's last segment, and absent counts read as 0.
    const BackupRecord empty = BackupRecord::fromDoc(shopDocument("stores/s1/backups/b1", {}));
    EXPECT_EQ(empty.id, "b1");
    EXPECT_EQ(empty.productsCount, 0);
    EXPECT_EQ(empty.customersCount, 0);
    EXPECT_EQ(empty.invoicesCount, 0);
    EXPECT_FALSE(empty.createdAt);

    // A double count is truncated, so 2.9 reads as 2; text such as "3" fails the read instead.
    const BackupRecord b = BackupRecord::fromDoc(
        shopDocument("stores/s1/backups/b1", {{"productsCount", qint64(3)},
                                              {"customersCount", 2.9},
                                              {"invoicesCount", qint64(100000)}}));
    EXPECT_EQ(b.productsCount, 3);
    EXPECT_EQ(b.customersCount, 2);
    EXPECT_EQ(b.invoicesCount, 100000);
    EXPECT_THROW(
        BackupRecord::fromDoc(shopDocument("stores/s1/backups/b1", {{"productsCount", "3"}})),
        fields::RecordReadError);

    const Map doc = b.toDoc();
    EXPECT_EQ(doc.keys(),
              (QStringList{"createdAt", "customersCount", "invoicesCount", "productsCount"}));
    // The count is written as an integer even though it was read from a double.
    EXPECT_TRUE(doc["customersCount"].isInteger());
    EXPECT_EQ(doc["customersCount"].integerValue(), 2);
    EXPECT_EQ(doc["invoicesCount"].integerValue(), 100000);
    EXPECT_EQ(doc["createdAt"].kind(), Value::Kind::ServerTimestamp);
}
