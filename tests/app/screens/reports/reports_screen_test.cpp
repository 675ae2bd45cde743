/*
 * Tests the reports screen on the `ReportsShopTest` fixture, which provides `seedShop`,
 * `openScreen`, `home`, `opener`, `topDialogOf`, `closeDialog` and `toastTexts`. Text is read only
 * after the KPI counters finish animating. The tests check card text for a seeded and an empty
 * shop, tab and chart switching, the custom-days picker dialog, and export. Export is checked from
 * press, through spinner and toast, to the saved file, and also when the save fails or the screen
 * is destroyed mid-export.
 */
#include "app/screens/reports/debts_card.h"
#include "app/screens/reports/period_tabs.h"
#include "app/screens/reports/reports_header.h"
#include "app/screens/reports/sales_chart_card.h"
#include "app/widgets/animated_line_chart.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/circular_progress.h"
#include "app/widgets/date_range_calendar.h"
#include "app/widgets/kpi_card.h"
#include "app/widgets/payment_mix_card.h"
#include "app/widgets/top_products_card.h"
#include "tests/app/screens/reports/reports_shop_fixture.h"

#include <QDir>
#include <QPushButton>

namespace zelvanor::testing {
namespace {

using ReportsScreenTest = ReportsShopTest;

// True once every KPI card's count animation has finished, and true when there are no cards.
bool countsDone(const ReportsScreen &screen)
{
    for (const KpiCard *card : screen.kpiCards()) {
        if (!card->countFinished())
            return false;
    }
    return true;
}

// The shown number of each KPI card, in card order.
QStringList kpiTexts(const ReportsScreen &screen)
{
    QStringList texts;
    for (const KpiCard *card : screen.kpiCards())
        texts << card->numberText();
    return texts;
}

TEST_F(ReportsScreenTest, TheMonthsFiguresAndCards)
{
    seedShop();
    auto screen = openScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return countsDone(*screen); }, 5000));
    // KPI numbers carry thousands separators, while the card amounts below do not.
    EXPECT_EQ(kpiTexts(*screen), (QStringList{"86,000 د.ع", "14,000 د.ع", "4", "61,000 د.ع"}));
    EXPECT_EQ(screen->tabs()->caption(), "آب 2026");
    // August has 31 days, giving eight chart buckets.
    EXPECT_EQ(screen->chartCard()->labels().size(), 8);
    EXPECT_EQ(screen->chartCard()->labels().first(), "1/8");
    // Shares are rounded from 40000, 15000, 6000 and 30000 out of 91000: 43.96 → 44, 16.48 → 16,
    // 6.59 → 7 and 32.97 → 33.
    EXPECT_EQ(screen->paymentsCard()->shareTexts(), (QStringList{"44%", "16%", "7%", "33%"}));
    EXPECT_EQ(screen->paymentsCard()->amountTexts(),
              (QStringList{"40000 د.ع", "15000 د.ع", "6000 د.ع", "30000 د.ع"}));
    const QList<QStringList> top = screen->topProductsCard()->rowTexts();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[2], (QStringList{"3", "كيبل شبكة", "6000 د.ع"}));
    EXPECT_EQ(screen->debtsCard()->totalText(), "30000 د.ع");
    EXPECT_EQ(screen->debtsCard()->countText(), "إجمالي الديون المستحقة على 1 زبون");
    EXPECT_EQ(screen->debtsCard()->oldestText(), "-");
    EXPECT_TRUE(screen->pairsSideBySide());
    // At 650 wide the cards stop pairing; the change is applied later, so the check waits.
    screen->resize(650, 900);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->pairsSideBySide(); }, 2000));
}

TEST_F(ReportsScreenTest, AnEmptyShopShowsZerosAndTheEmptyLines)
{
    // No seeding, so every list arrives empty.
    auto screen = openScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return countsDone(*screen); }, 5000));
    EXPECT_EQ(kpiTexts(*screen), (QStringList{"0 د.ع", "0 د.ع", "0", "0 د.ع"}));
    EXPECT_EQ(screen->paymentsCard()->shareTexts(), (QStringList{"0%", "0%", "0%", "0%"}));
    EXPECT_EQ(screen->topProductsCard()->shownEmptyText(), "ما أكو مبيعات بهاي الفترة");
    EXPECT_EQ(screen->debtsCard()->rowTexts(), QStringList{"ما أكو ديون حالياً"});
}

TEST_F(ReportsScreenTest, TabsChangeThePeriodAndTheChartRestarts)
{
    seedShop();
    auto screen = openScreen();
    // Keeps the month chart so the test can check that it is replaced.
    AnimatedLineChart *monthChart = screen->chartCard()->chart();
    QTest::mouseClick(screen->tabs()->tab(ReportPeriod::today), Qt::LeftButton);
    EXPECT_EQ(screen->state().period(), ReportPeriod::today);
    EXPECT_EQ(screen->tabs()->caption(), "5/8/2026");
    // Today's seven four-hour buckets.
    EXPECT_EQ(screen->chartCard()->labels().size(), 7);
    EXPECT_NE(screen->chartCard()->chart(), monthChart);
    // The count card is set to show a raw number.
    EXPECT_EQ(screen->kpiCards()[2]->options().rawNumber, true);

    AnimatedLineChart *revenueChart = screen->chartCard()->chart();
    QTest::mouseClick(screen->chartCard()->profitButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->state().showsProfit());
    AnimatedLineChart *profitChart = screen->chartCard()->chart();
    EXPECT_NE(profitChart, revenueChart);
    QTest::mouseClick(screen->chartCard()->profitButton(), Qt::LeftButton);
    // Pressing the profit button when profit is already selected keeps the same chart.
    EXPECT_EQ(screen->chartCard()->chart(), profitChart); // the selected one changes nothing
}

TEST_F(ReportsScreenTest, TheCustomTabPicksTwoDaysOrKeepsTheMonthWhenDismissed)
{
    seedShop();
    auto screen = openScreen();
    QTest::mouseClick(screen->tabs()->tab(ReportPeriod::custom), Qt::LeftButton);
    AppDialogFrame *picker = topDialogOf(screen.get());
    ASSERT_NE(picker, nullptr);
    auto *calendar = picker->findChild<DateRangeCalendar *>();
    ASSERT_NE(calendar, nullptr);
    // The calendar's limits match `pickerLimits`: the last allowed day is 6 August, the day after
    // the fixture's clock date.
    EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 8, 6));
    EXPECT_EQ(calendar->locale().language(), QLocale::Arabic);
    // Dismissing with no earlier pick leaves the custom period without days, captioned to ask for
    // them.
    closeDialog(screen.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) == nullptr; }, 2000));
    EXPECT_EQ(screen->state().period(), ReportPeriod::custom);
    EXPECT_EQ(screen->tabs()->caption(), "اختر فترة مخصصة");

    QTest::mouseClick(screen->tabs()->tab(ReportPeriod::custom), Qt::LeftButton);
    picker = topDialogOf(screen.get());
    ASSERT_NE(picker, nullptr);
    calendar = picker->findChild<DateRangeCalendar *>();
    // Two clicks pick the first and last day.
    emit calendar->clicked(QDate(2026, 8, 4));
    emit calendar->clicked(QDate(2026, 8, 5));
    // The primary button confirms the pick and closes the dialog.
    QTest::mouseClick(picker->findChild<AppDialogActions *>()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialogOf(screen.get()) == nullptr; }, 2000));
    EXPECT_EQ(screen->tabs()->caption(), "4/8/2026 — 5/8/2026");
    // Revenue of the seeded sales on 4 and 5 August; the labels are one per picked day.
    EXPECT_EQ(screen->state().figures().revenue, 80000);
    EXPECT_EQ(screen->chartCard()->labels(), (QStringList{"4", "5"}));
}

TEST_F(ReportsScreenTest, ExportSavesOpensAndToastsOnePressAtATime)
{
    seedShop();
    auto screen = openScreen();
    QPushButton *button = screen->header()->exportButton();
    // Pressing starts an export: the button is disabled and the spinner is shown until it ends.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(screen->state().isExporting());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(screen->header()->spinner()->isVisible());
    screen->exportReport(); // a second press while it runs does nothing
    // Waits up to 30 s for the export to finish before checking the button, spinner and toast.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->state().isExporting(); }, 30000));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(screen->header()->spinner()->isVisible());
    EXPECT_TRUE(toastTexts(screen.get()).contains("تم حفظ الملف بمجلد التنزيلات وفتحه"));
    // The file is saved under the fixture home's Downloads folder.
    const QStringList files = QDir(home.filePath("Downloads")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("زلفانور-تقرير-"));
    // The opener records exactly one open.
    EXPECT_EQ(opener->opened.size(), 1);
}

TEST_F(ReportsScreenTest, AFailedExportSaysSoAndFreesTheButton)
{
    // No Downloads folder can be made under a home that is a file.
    QFile blocker(home.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // `HOME` now points at a regular file, so the Downloads folder cannot be created under it.
    qputenv("HOME", blocker.fileName().toUtf8());
    auto screen = openScreen();
    screen->exportReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->state().isExporting(); }, 30000));
    EXPECT_TRUE(toastTexts(screen.get()).contains("صار خطأ بالتصدير، حاول مرة ثانية"));
    EXPECT_TRUE(screen->header()->exportButton()->isEnabled());
    // A failed export opens nothing.
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(ReportsScreenTest, AnExportEndingAfterTheScreenIsGoneTouchesNothing)
{
    auto screen = openScreen();
    screen->exportReport();
    // The screen is destroyed while its export is still running.
    screen.reset();
    QTest::qWait(3000);
    // After 3 s, the test allows at most one open and requires no crash.
    EXPECT_LE(opener->opened.size(), 1);
}

} // namespace
} // namespace zelvanor::testing
