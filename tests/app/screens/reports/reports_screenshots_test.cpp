/*
 * Renders the reports screen and an exported month report to PNG files for a person to inspect,
 * and asserts little beyond each file being written. It seeds the fixture's shop plus sixty
 * generated sales, then opens the screen with its clock fixed at kNow. It then clicks through the
 * today, week and month tabs at two widths, toggles the chart to profit, and picks a custom range
 * in the dialog. Each picture is taken through the shot lambda after a fixed pause. Finally it
 * exports the month's invoices to PDF and has the external pdftoppm tool turn the first two pages
 * into images.
 */
#include "app/screens/reports/period_tabs.h"
#include "app/screens/reports/sales_chart_card.h"
#include "app/services/report_export_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/date_range_calendar.h"
#include "tests/app/screens/reports/reports_shop_fixture.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>

namespace zelvanor::testing {
namespace {

using ReportsScreenshotsTest = ReportsShopTest;

// Pictures of the reports page and of a report's first two pages for a person to look at;
// only with ZELVANOR_SHOTS_DIR set (never inside the repository).
TEST_F(ReportsScreenshotsTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZELVANOR_SHOTS_DIR not set";
    // mkpath creates the folder and any missing parents; an existing folder is fine.
    QDir().mkpath(dir);
    AppTheme::applyTo(*qApp, AppPalette::dark());
    seedShop();
    // Sale i is dated 5 + 7i hours before kNow, so the 60 sales stretch back about 418 hours and
    // fill every period. Every fifth sale is a credit sale that pays only 4000. For example, i =
    // 10 lies 75 hours back with a total of 17000 but a payment of 4000, uses PaymentMethod(1) and
    // the second item name.
    for (int i = 0; i < 60; ++i) {
        addSale(kNow.addSecs(-3600 * (5 + i * 7)), 12000 + 500 * i, i % 5 ? 12000 + 500 * i : 4000,
                PaymentMethod(i % 3), i % 2 ? "سماعة بلوتوث" : "راوتر TP-Link",
                QStringLiteral("07701234567"));
    }
    auto screen = openScreen();
    // The 1300 ms wait lets animations settle before the widget is grabbed. A failing ASSERT here
    // leaves only the lambda, so the remaining shots still run.
    auto shot = [&](const QString &name) {
        QTest::qWait(1300); // past the entrances and the chart's drawing
        ASSERT_TRUE(screen->grab().save(dir + "/reports_" + name + ".png"));
    };
    const std::pair<ReportPeriod, const char *> periods[] = {{ReportPeriod::today, "today"},
                                                             {ReportPeriod::week, "week"},
                                                             {ReportPeriod::month, "month"}};
    // Two widths times three periods give six pictures, named for example today_1280 and
    // month_650.
    for (const int width : {1280, 650}) {
        screen->resize(width, 1500);
        for (const auto &[period, name] : periods) {
            QTest::mouseClick(screen->tabs()->tab(period), Qt::LeftButton);
            shot(QStringLiteral("%1_%2").arg(name).arg(width));
        }
    }
    screen->resize(1280, 1500);
    // The profit picture is taken, then the chart is switched back to revenue so later pictures
    // show revenue again.
    QTest::mouseClick(screen->chartCard()->profitButton(), Qt::LeftButton);
    shot("month_profit_1280");
    QTest::mouseClick(screen->chartCard()->revenueButton(), Qt::LeftButton);

    screen->resize(1280, 800);
    // The custom tab opens a range dialog instead of switching directly, so the dialog is looked
    // up as the top dialog of the screen.
    QTest::mouseClick(screen->tabs()->tab(ReportPeriod::custom), Qt::LeftButton);
    AppDialogFrame *picker = topDialogOf(screen.get());
    ASSERT_NE(picker, nullptr);
    auto *calendar = picker->findChild<DateRangeCalendar *>();
    // Two clicks choose the start and end of the range. The calendar page is then set to August so
    // the picture shows the end of the range.
    emit calendar->clicked(QDate(2026, 7, 28));
    emit calendar->clicked(QDate(2026, 8, 4));
    calendar->setCurrentPage(2026, 8);
    shot("range_picker");
    // Confirming with the primary button applies the range before the custom picture is taken.
    QTest::mouseClick(picker->findChild<AppDialogActions *>()->primaryButton(), Qt::LeftButton);
    screen->resize(1280, 1500);
    shot("custom_1280");

    // A report of the month's sales, its first two pages as pictures.
    const ReportFigures month = [&] {
        // The month is selected directly on the state, so the figures describe the month rather
        // than the custom range left selected above.
        screen->state().selectPeriod(ReportPeriod::month);
        return screen->state().figures();
    }();
    // run waits for the export task, and its result is used as the PDF's path.
    const QString pdf = run(ReportExportService::exportInvoicesPdf(
        month.invoices, month.caption, QStringLiteral("محل النور"), month.newCredit, month.profit,
        month.revenue));
    // The arguments are -r 90 for 90 dpi and -f 1 -l 2 for pages one and two. The images are
    // written with the prefix reports_pdf_page plus a page suffix, and only page one's file is
    // checked.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                       QStringLiteral("2"), pdf, dir + QStringLiteral("/reports_pdf_page")});
    EXPECT_TRUE(QFile::exists(dir + "/reports_pdf_page-1.png"));
}

} // namespace
} // namespace zelvanor::testing
