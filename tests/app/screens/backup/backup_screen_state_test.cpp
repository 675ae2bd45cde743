/*
 * Tests BackupScreenState, the widget-free state behind the backup screen. Its static helpers turn
 * a backup record into row texts and give each row an entrance delay. watchBackups fills backups()
 * from the shop's backups collection, newest first, and sets backupsDelivered() once data has
 * arrived. runBackup() returns a task whose result is recorded, ignored or failed. Failures are
 * produced by the fixture's engine refusing writes under the backups path.
 */
#include "app/screens/backup/backup_screen_state.h"
#include "tests/app/screens/settings/refusing_shop_test.h"
#include "tests/support/process_events_until.h"

#include <QTimeZone>

namespace zelvanor::testing {
namespace {

using Result = BackupScreenState::RunResult;

class BackupScreenStateTest : public RefusingShopTest
{
protected:
    // A shop of 3 products, 2 customers and 4 invoices.
    void seedShop()
    {
        for (int i = 0; i < 3; ++i)
            setDoc(QStringLiteral("stores/s1/products/p%1").arg(i), {{"name", "شاي"}});
        for (int i = 0; i < 2; ++i)
            setDoc(QStringLiteral("stores/s1/customers/c%1").arg(i), {{"name", "علي"}});
        for (int i = 0; i < 4; ++i)
            setDoc(QStringLiteral("stores/s1/invoices/i%1").arg(i), {{"total", 1000.0}});
        // A product in another shop, which must not be counted in s1's backup.
        setDoc(QStringLiteral("stores/s2/products/p9"), {{"name", "غير محلنا"}});
    }
    // Counts the stored backup documents straight from the database, independent of the list the
    // state watches.
    qsizetype storedRuns()
    {
        return run(db().collection("stores/s1/backups").get()).documents.size();
    }
};

// Builds a record with fixed counts, so only createdAt varies between cases.
BackupRecord madeAt(const std::optional<QDateTime> &at)
{
    BackupRecord record;
    record.productsCount = 1500;
    record.customersCount = 40;
    record.invoicesCount = 12000;
    record.createdAt = at;
    return record;
}

// Times use a 12-hour clock with an Arabic morning or evening mark. For example, 00:05 becomes
// 12:05 with the morning mark, and 12:30 becomes 12:30 with the evening mark.
TEST(BackupRowTexts, DateOnATwelveHourClockAndCountsInPlainDigits)
{
    const struct
    {
        QDateTime at;
        const char *text;
    } cases[] = {
        {QDateTime(QDate(2026, 8, 9), QTime(15, 7)), "2026-08-09 — 03:07 م"},
        {QDateTime(QDate(2026, 1, 2), QTime(0, 5)), "2026-01-02 — 12:05 ص"},
        {QDateTime(QDate(2026, 12, 31), QTime(12, 30)), "2026-12-31 — 12:30 م"},
        {QDateTime(QDate(2026, 3, 4), QTime(11, 59)), "2026-03-04 — 11:59 ص"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BackupScreenState::dateText(madeAt(c.at)), c.text);
    // A stored time is shown in local time.
    const QDateTime utc = QDateTime(QDate(2026, 8, 9), QTime(15, 7)).toUTC();
    // A UTC time is converted back to local time, so the text matches the local case above.
    EXPECT_EQ(BackupScreenState::dateText(madeAt(utc)), "2026-08-09 — 03:07 م");
    // Before the server has set the time.
    EXPECT_EQ(BackupScreenState::dateText(madeAt(std::nullopt)), "");
    // The counts text does not depend on createdAt, so it is still filled in when the time is
    // absent.
    EXPECT_EQ(BackupScreenState::countsText(madeAt(std::nullopt)),
              "1500 منتج · 40 زبون · 12000 فاتورة");
}

// Each row's delay is 40 ms times its index, capped at 320 ms. Row 8 reaches the cap, and rows 9
// and 10 stay there.
TEST(BackupRowTexts, RowsEnterFortyMillisecondsApartUpToTheNinth)
{
    QList<int> delays;
    for (int row = 0; row < 11; ++row)
        delays << BackupScreenState::rowEntranceDelayMs(row);
    EXPECT_EQ(delays, (QList<int>{0, 40, 80, 120, 160, 200, 240, 280, 320, 320, 320}));
}

TEST_F(BackupScreenStateTest, ARunRecordsTheShopsExactCountsAndShowsInTheHistory)
{
    seedShop();
    BackupScreenState state(QStringLiteral("s1"));
    // Nothing counts as delivered until watching has begun and the first snapshot has arrived.
    EXPECT_FALSE(state.backupsDelivered());
    state.watchBackups();
    ASSERT_TRUE(processEventsUntil([&] { return state.backupsDelivered(); }));
    EXPECT_TRUE(state.backups().isEmpty());

    EXPECT_EQ(run(state.runBackup()), Result::recorded);
    EXPECT_FALSE(state.running());
    EXPECT_EQ(state.runError(), "");
    // A recorded run reaches backups() only through the watch, so wait for it.
    ASSERT_TRUE(processEventsUntil([&] { return state.backups().size() == 1; }));
    const BackupRecord record = state.backups().first();
    EXPECT_EQ(record.productsCount, 3);
    EXPECT_EQ(record.customersCount, 2);
    EXPECT_EQ(record.invoicesCount, 4);
    // The time is filled in after the document first appears, so wait for it separately.
    ASSERT_TRUE(processEventsUntil([&] { return state.backups().first().createdAt.has_value(); }));

    // A second run comes first.
    setDoc(QStringLiteral("stores/s1/customers/c9"), {{"name", "زينب"}});
    // The second run sees 3 customers. Newest-first ordering puts it at first() and the earlier
    // run at last().
    EXPECT_EQ(run(state.runBackup()), Result::recorded);
    ASSERT_TRUE(processEventsUntil([&] {
        return state.backups().size() == 2 && state.backups().first().createdAt.has_value();
    }));
    EXPECT_EQ(state.backups().first().customersCount, 3);
    EXPECT_EQ(state.backups().last().customersCount, 2);
}

// A second runBackup while one is pending returns ignored and writes nothing, so only one document
// is stored.
TEST_F(BackupScreenStateTest, OneRunAtATime)
{
    BackupScreenState state(QStringLiteral("s1"));
    auto first = state.runBackup();
    EXPECT_TRUE(state.running());
    EXPECT_EQ(run(state.runBackup()), Result::ignored);
    EXPECT_EQ(run(std::move(first)), Result::recorded);
    EXPECT_FALSE(state.running());
    EXPECT_EQ(storedRuns(), 1);
}

TEST_F(BackupScreenStateTest, AFailedRunRecordsNothingSaysSoAndCanBeRunAgain)
{
    seedShop();
    BackupScreenState state(QStringLiteral("s1"));
    state.watchBackups();
    ASSERT_TRUE(processEventsUntil([&] { return state.backupsDelivered(); }));
    // Writes to this shop's backups collection are refused, so the run fails at the point of
    // recording.
    engine().refuseWritesUnder({QStringLiteral("stores/s1/backups")});

    EXPECT_EQ(run(state.runBackup()), Result::failed);
    EXPECT_FALSE(state.running());
    EXPECT_EQ(state.runError(), BackupScreenState::kRunFailed);
    EXPECT_EQ(storedRuns(), 0);
    // One pass of the event loop gives any stray snapshot a chance to arrive before checking that
    // the history is still empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(state.backups().isEmpty());

    // An empty list lifts the refusal, and the retry records the run and clears the error.
    engine().refuseWritesUnder({});
    EXPECT_EQ(run(state.runBackup()), Result::recorded);
    EXPECT_EQ(state.runError(), "");
    EXPECT_EQ(storedRuns(), 1);
}

} // namespace
} // namespace zelvanor::testing
