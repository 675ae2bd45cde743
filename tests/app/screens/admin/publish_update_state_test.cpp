/*
 * Pure tests of PublishUpdateState's static helpers. fieldsFrom turns an optional record into the
 * dialog's starting version and address, and validateField flags blank text. recordToWrite and
 * publishedToast build the written record and the success message from trimmed input.
 */
#include "app/models/record_fields.h"
#include "app/screens/admin/publish_update_state.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// Passed as the default address, so each case shows whether the record's value or this default was
// used.
const QString kDefault =
    QStringLiteral("https://example.web.app/downloads/Zelvanor-Setup-1.0.0.zip");

} // namespace

TEST(PublishUpdateStateTest, FieldsStartFromTheRecordOrTheDefaultAddress)
{
    struct Case
    {
        const char *name;
        std::optional<docdb::Map> record;
        QString version;
        QString address;
    } const cases[] = {
        {"no record", std::nullopt, "", kDefault},
        {"only a version", docdb::Map{{"latestVersion", "1.0.4"}}, "1.0.4", kDefault},
        {"both", docdb::Map{{"latestVersion", "2.0"}, {"downloadUrl", "https://x/y.zip"}}, "2.0",
         "https://x/y.zip"},
        {"nulls", docdb::Map{{"latestVersion", docdb::Value()}, {"downloadUrl", docdb::Value()}},
         "", kDefault},
    };
    // A missing record, a missing downloadUrl and null values all fall back to an empty version
    // and the default address.
    for (const Case &c : cases) {
        const auto fields = PublishUpdateState::fieldsFrom(c.record, kDefault);
        EXPECT_EQ(fields.version, c.version) << c.name;
        EXPECT_EQ(fields.downloadUrl, c.address) << c.name;
    }
    // A value of another kind fails like a failed read.
    EXPECT_THROW(PublishUpdateState::fieldsFrom(docdb::Map{{"latestVersion", qint64(2)}}, kDefault),
                 fields::RecordReadError);
    EXPECT_THROW(PublishUpdateState::fieldsFrom(docdb::Map{{"downloadUrl", true}}, kDefault),
                 fields::RecordReadError);
}

TEST(PublishUpdateStateTest, OnlyABlankFieldFailsItsCheck)
{
    // Text made only of spaces or tabs counts as blank, while text with spaces around it, such as
    // " x ", passes unchanged.
    for (const char *blank : {"", "   ", " \t "})
        EXPECT_EQ(PublishUpdateState::validateField(QString::fromUtf8(blank)), "مطلوب") << blank;
    for (const char *given : {"1.0.1", "beta", " x "})
        EXPECT_EQ(PublishUpdateState::validateField(QString::fromUtf8(given)), std::nullopt)
            << given;
}

TEST(PublishUpdateStateTest, TheRecordHoldsExactlyTheTrimmedTextsAndTheServersTime)
{
    const docdb::Map record = PublishUpdateState::recordToWrite(
        QStringLiteral("  1.0.9 "), QStringLiteral(" https://a/b.zip\n"));
    // Trims both texts, including the trailing newline on the address, and gives publishedAt the
    // ServerTimestamp kind so the time comes from the database.
    EXPECT_EQ(record.keys(), (QStringList{"downloadUrl", "latestVersion", "publishedAt"}));
    EXPECT_EQ(record["latestVersion"].stringValue(), "1.0.9");
    EXPECT_EQ(record["downloadUrl"].stringValue(), "https://a/b.zip");
    EXPECT_EQ(record["publishedAt"].kind(), docdb::Value::Kind::ServerTimestamp);
    EXPECT_EQ(PublishUpdateState::publishedToast(QStringLiteral(" 1.0.9 ")),
              "تم نشر التحديث — نسخة 1.0.9");
}
