/*
 * Checks how UpdateService reads the published record at app_config/version and decides whether an
 * update exists. It drops the "+build" part from the running version, then compares the two
 * versions part by part as numbers. The test fixture sets the application version to "1.0.3+4"
 * before each test and restores the old value afterwards. publish writes the record with a server
 * timestamp, and check runs a fresh service to completion.
 */
#include "app/services/update_service.h"
#include "tests/app/services/shop_backend.h"

#include <QCoreApplication>

using namespace zelvanor;
using zelvanor::docdb::Map;
using zelvanor::docdb::Value;

namespace {

const QString kRecord = QStringLiteral("app_config/version");

class UpdateServiceTest : public zelvanor::testing::ShopBackendTest
{
protected:
    void SetUp() override
    {
        zelvanor::testing::ShopBackendTest::SetUp();
        // The application version belongs to the whole process, so it is saved here and put back
        // in TearDown.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion("1.0.3+4");
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(m_version);
        zelvanor::testing::ShopBackendTest::TearDown();
    }
    void publish(Map data)
    {
        // Each publish writes the whole record again with a new server timestamp. Only the fields
        // passed in are written besides it.
        data.insert("publishedAt", Value::serverTimestamp());
        put(kRecord, std::move(data));
    }
    UpdateInfo check() { return run(UpdateService().checkForUpdate()); }

private:
    QString m_version;
};

} // namespace

TEST_F(UpdateServiceTest, TheRunningVersionDropsTheBuildSuffix)
{
    // The "+4" build part is dropped, and a version without a "+" is returned unchanged.
    EXPECT_EQ(UpdateService::runningVersion(), "1.0.3");
    QCoreApplication::setApplicationVersion("2.1");
    EXPECT_EQ(UpdateService::runningVersion(), "2.1");
}

TEST_F(UpdateServiceTest, ReportsAPublishedNewerVersionWithItsAddress)
{
    publish({{"latestVersion", "1.0.4"}, {"downloadUrl", "https://example.com/z-1.0.4.exe"}});
    const UpdateInfo info = check();
    EXPECT_TRUE(info.hasUpdate);
    EXPECT_EQ(info.latestVersion, "1.0.4");
    EXPECT_EQ(info.downloadUrl, "https://example.com/z-1.0.4.exe");
}

TEST_F(UpdateServiceTest, ReportsNoUpdateForTheSameVersionOrNoRecord)
{
    publish({{"latestVersion", "1.0.3"}, {"downloadUrl", "https://example.com/z.exe"}});
    UpdateInfo info = check();
    EXPECT_FALSE(info.hasUpdate);
    EXPECT_EQ(info.latestVersion, "1.0.3");
    EXPECT_EQ(info.downloadUrl, "https://example.com/z.exe");

    run(db().document(kRecord).remove());
    // With no record, the running version is reported back and the download address is empty.
    info = check();
    EXPECT_FALSE(info.hasUpdate);
    EXPECT_EQ(info.latestVersion, "1.0.3"); // the running version
    EXPECT_EQ(info.downloadUrl, "");

    // A record with no latestVersion, or with only null values, is treated like no record at all.
    for (const Map &data : {Map{{"downloadUrl", "https://x"}},
                            Map{{"latestVersion", Value()}, {"downloadUrl", Value()}}}) {
        publish(data);
        info = check();
        EXPECT_FALSE(info.hasUpdate);
        EXPECT_EQ(info.latestVersion, "1.0.3");
    }
    // Only the last record in the list is checked here: both of its values are null.
    EXPECT_EQ(info.downloadUrl, "");
}

TEST_F(UpdateServiceTest, FailsOnARecordWhoseTextsAreNotTexts)
{
    // A number where text is expected is an error, not "no update". This is true for both the
    // version and the address.
    for (const Map &data :
         {Map{{"latestVersion", 1.1}}, Map{{"latestVersion", "2.0"}, {"downloadUrl", qint64(1)}}}) {
        publish(data);
        EXPECT_THROW(check(), std::exception);
    }
}

// Parts are compared as numbers and missing parts count as 0. For example, "1.0.10" vs "1.0.9"
// compares 10 with 9 in the third part, so it is newer. Comparing the text would put "1" before
// "9".
TEST_F(UpdateServiceTest, ComparesVersionsPartByPartAsNumbers)
{
    const struct
    {
        const char *published;
        const char *running; // the host's version text
        bool newer;
    } cases[] = {
        {"1.0.10", "1.0.9", true},
        {"1.0.9", "1.0.10", false},
        {"1.1", "1.0.9", true},
        {"1.0", "1.0.0", false},
        {"1.0.0", "1.0", false},
        {"1.0.0.1", "1.0", true},
        {"1.0.3+4", "1.0.3", false}, // its last part "3+4" reads 0: older than 1.0.3
        {"1.0.4+1", "1.0.3", false}, // 1.0.0 as well
        {"1.0.4", "1.0.3+4", true},  // the running suffix is dropped first
        {"1.0.3", "1.0.3+9", false},
        {"2.0-beta", "1.9", true},  // 2, 0
        {"1.9-beta", "1.9", false}, // 1, 0 < 1, 9
        {"01.2", "1.1", true},
        {"+2", "1.9", true},
        {"-1.5", "0", false},
        {" 2", "1", false}, // a space makes the part 0
        {"", "0", false},
        {"1..2", "1.0.1", true},
        {"10", "9.99.99", true},
    };
    for (const auto &c : cases) {
        // Each case sets the running version first and then publishes, so both sides of the
        // comparison change.
        QCoreApplication::setApplicationVersion(c.running);
        publish({{"latestVersion", c.published}, {"downloadUrl", "u"}});
        const UpdateInfo info = check();
        EXPECT_EQ(info.hasUpdate, c.newer) << c.published << " vs " << c.running;
        // The published text is reported exactly as written, even when it is not newer.
        EXPECT_EQ(info.latestVersion, c.published);
    }
}
