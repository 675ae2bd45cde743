/*
 * Tests reading a store record from its document and writing it back. storeDoc builds the snapshot
 * at one fixed path. kTextKeys lists the six text fields in the same order that textsOf returns
 * them, so all texts can be compared as one list.
 */
#include "app/models/record_fields.h"
#include "app/models/store.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// The aggregate order is path, exists, data and then a fourth member left empty; passing false for
// exists gives the missing-document case.
docdb::DocumentSnapshot storeDoc(const docdb::Map &data, bool exists = true)
{
    return {docdb::Path::parse(QStringLiteral("stores/s1")), exists, data, {}};
}

const QStringList kTextKeys = {"storeName", "ownerName", "managerUsername",
                               "ownerPhone", "email",     "whatsapp"};

QStringList textsOf(const Store &s)
{
    return {s.storeName, s.ownerName, s.managerUsername, s.ownerPhone, s.email, s.whatsapp};
}

} // namespace

TEST(Store, ReadsEveryKeyAndTheDocumentId)
{
    // managerUsername keeps its surrounding spaces, so the reader does not trim. createdAt and
    // createdBy are accepted but are not among the compared texts.
    const Store store = Store::fromDoc(storeDoc({
        {"storeName", "محل النور"},
        {"ownerName", "علي"},
        {"managerUsername", " Ali "},
        {"ownerPhone", "+964 770 123"},
        {"email", "a@b.c"},
        {"whatsapp", "0770"},
        {"createdAt", docdb::Timestamp{1000, 0}},
        {"createdBy", "admin1"},
    }));
    EXPECT_EQ(store.id, "s1");
    EXPECT_EQ(textsOf(store),
              QStringList({"محل النور", "علي", " Ali ", "+964 770 123", "a@b.c", "0770"}));
}

TEST(Store, AbsentAndNullKeysReadAsEmptyTexts)
{
    docdb::Map nulls;
    // A null for every text key must read the same as no keys: six empty texts, with the id still
    // taken from the path.
    for (const QString &key : kTextKeys)
        nulls.insert(key, docdb::Value());
    for (const docdb::Map &data : {docdb::Map{}, nulls}) {
        const Store store = Store::fromDoc(storeDoc(data));
        EXPECT_EQ(store.id, "s1");
        EXPECT_EQ(textsOf(store), QStringList(6, QString()));
    }
}

TEST(Store, AValueOfAnotherKindFailsTheRead)
{
    for (const QString &key : kTextKeys) {
        // Numbers, bools and arrays each fail the read for every text key rather than being turned
        // into text.
        for (const docdb::Value &wrong : {docdb::Value(7), docdb::Value(true),
                                          docdb::Value(docdb::Array{"x"})}) {
            EXPECT_THROW(Store::fromDoc(storeDoc({{key, wrong}})), fields::RecordReadError)
                << key.toStdString() << " " << wrong.debugString().toStdString();
        }
    }
}

TEST(Store, AMissingDocumentCannotBeRead)
{
    EXPECT_THROW(Store::fromDoc(storeDoc({}, false)), fields::RecordReadError);
}

TEST(Store, ToDocWritesEveryKeyTheServerTimeAndTheCreator)
{
    // The id is not written. Email and whatsapp are empty here and must still be written as
    // strings, not as nulls.
    Store store{"ignored-id", "محل", "علي", "ali", "0770 1", "", ""};
    // The argument becomes createdBy, and createdAt is the server-timestamp placeholder.
    const docdb::Map doc = store.toDoc("admin1");
    EXPECT_EQ(doc.keys(), QStringList({"createdAt", "createdBy", "email", "managerUsername",
                                       "ownerName", "ownerPhone", "storeName", "whatsapp"}));
    EXPECT_EQ(doc["storeName"], docdb::Value("محل"));
    EXPECT_EQ(doc["ownerName"], docdb::Value("علي"));
    EXPECT_EQ(doc["managerUsername"], docdb::Value("ali"));
    EXPECT_EQ(doc["ownerPhone"], docdb::Value("0770 1"));
    EXPECT_TRUE(doc["email"].isString());
    EXPECT_TRUE(doc["whatsapp"].isString());
    EXPECT_EQ(doc["whatsapp"].stringValue(), "");
    EXPECT_EQ(doc["createdAt"].kind(), docdb::Value::Kind::ServerTimestamp);
    EXPECT_EQ(doc["createdBy"], docdb::Value("admin1"));
}

TEST(Store, ARecordWrittenAndReadBackIsTheSame)
{
    const Store store{"", "a", "b", "c", "d", "e", "f"};
    docdb::Map stored = store.toDoc("x");
    // createdAt gets a concrete timestamp before the map is read back as a stored document.
    stored["createdAt"] = docdb::Timestamp{5, 0};
    Store read = Store::fromDoc(storeDoc(stored));
    // The read id comes from the path, s1, not from the map, so it is cleared before comparing
    // with the original's empty id.
    read.id.clear();
    EXPECT_EQ(read, store);
}
