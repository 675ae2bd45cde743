/*
 * Exercises ReportExportService's PDF export end to end and reads the written files back through
 * poppler's command-line tools. The fixture installs a recording URL opener as the app's service
 * and points the export at a temporary Downloads folder, the Noto Arabic fonts and a fixed clock,
 * so each export lands at one predictable path. Tests cover the file's place and name, its text,
 * column order, paging, empty input and failure paths. Further tests check the font fallback
 * through ReportFonts and the row cells from reportTableRow.
 */
#include "app/app_services.h"
#include "app/services/report_export_service.h"
#include "app/services/sales_report_content.h"
#include "tests/app/services/accounts_backend.h"
#include "tests/app/services/pdf_reading.h"
#include "tests/app/widgets/recording_url_opener.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

const QString kNoto = QStringLiteral("/usr/share/fonts/truetype/noto/");
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// One sale of two items: its total 80000 equals 25000×3 + 2500×2, paid 50000 leaves 30000, and 3+2
// gives 5 pieces. n % 28 keeps the day between 1 and 28, so any n yields a valid date, and 500
// invoices simply cycle through the days.
Invoice invoice(int n, std::optional<QString> customer = QStringLiteral("أبو علي"))
{
    Invoice i;
    i.items = {{"p1", "راوتر TP-Link", 25000, 20000, 3}, {"p2", "كيبل شبكة", 2500, 1000, 2}};
    i.total = 80000;
    i.paidAmount = 50000;
    i.customerName = std::move(customer);
    i.createdAt = QDateTime(QDate(2026, 8, 1 + n % 28), QTime(10, 0));
    return i;
}

QList<Invoice> invoices(int count)
{
    QList<Invoice> list;
    for (int n = 0; n < count; ++n)
        list.append(invoice(n));
    return list;
}

class ReportExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        opener = std::make_shared<RecordingUrlOpener>();
        // Only file URLs are accepted; the export hands the finished PDF over as a file URL.
        opener->acceptedSchemes = {QStringLiteral("file")};
        // The export runs with no backend installed, only the opener.
        AppServices::install(nullptr, opener);
        setup.fonts = {{kNoto + "NotoSansArabic-Regular.ttf"}, {kNoto + "NotoSansArabic-Bold.ttf"}};
        setup.downloadsDir = dir.filePath("Downloads");
        // A fixed clock gives every export in a test the same minute-stamped file name;
        // expectedPath and the same-minute replacement test rely on it.
        setup.now = [] { return QDateTime(QDate(2026, 8, 9), QTime(14, 5, 33)); };
    }
    void TearDown() override { AppServices::reset(); }

    // waitForTask blocks until the coroutine ends and returns the written path; failures come out
    // as exceptions, which several tests expect. The figures 1234, 5678.5 and 98765.4 are later
    // sought as "1234", "5679" and "98765".
    QString exportReport(QList<Invoice> list, const QString &store = QStringLiteral("محل النور"))
    {
        return waitForTask(ReportExportService::exportInvoicesPdf(
            std::move(list), QStringLiteral("آب 2026"), store, 1234, 5678.5, 98765.4, setup));
    }
    QString expectedPath() const
    {
        // 14:05:33 on the fixed clock gives the stamp 1405; the seconds are dropped.
        return dir.filePath("Downloads/زلفانور-تقرير-2026-08-09_1405.pdf");
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingUrlOpener> opener;
    ReportExportSetup setup;
};

TEST_F(ReportExportTest, LandsInTheUsersDownloadsUnderTheMinutesNameAndOpens)
{
    // The desktop's Downloads folder of a home without one yet.
    const QByteArray home = qgetenv("HOME");
    // Saved so both variables can be restored after the export.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", dir.path().toUtf8());
    // With HOME moved to the temporary folder and XDG_CONFIG_HOME unset, the desktop's Downloads
    // location resolves inside it. Clearing downloadsDir makes the export look that location up
    // instead of using the fixture's folder.
    qunsetenv("XDG_CONFIG_HOME");
    setup.downloadsDir.clear();
    QString path;
    // EXPECT_NO_THROW rather than a bare call, so a failing export cannot skip restoring HOME
    // below.
    EXPECT_NO_THROW(path = exportReport(invoices(3)));
    qputenv("HOME", home);
    if (!config.isEmpty())
        qputenv("XDG_CONFIG_HOME", config);

    EXPECT_EQ(path, expectedPath());
    EXPECT_TRUE(QFile::exists(expectedPath()));
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened.first(), QUrl::fromLocalFile(expectedPath()));
}

TEST_F(ReportExportTest, ASecondExportInTheSameMinuteReplacesTheFirst)
{
    // Both exports fall in the same fixed minute and so share one file name; only the second
    // store's name may remain.
    exportReport(invoices(2), QStringLiteral("المحل الأول"));
    exportReport(invoices(2), QStringLiteral("المحل الثاني"));
    EXPECT_EQ(QDir(dir.filePath("Downloads")).entryList(QDir::Files).size(), 1);
    const QString text = pdfText(expectedPath());
    EXPECT_TRUE(text.contains("المحل الثاني"));
    EXPECT_FALSE(text.contains("المحل الأول"));
}

TEST_F(ReportExportTest, HeaderBlockAndTheArabicFontEmbedded)
{
    const QString path = exportReport(invoices(3));
    const QString text = pdfText(path);
    // "5679" is 5678.5 rounded, and "98765" is 98765.4 rounded.
    for (const char *expected : {"تقرير المبيعات", "محل النور", "آب 2026", "إجمالي المبيعات",
                                 "الديون", "صافي الربح", "98765", "1234", "5679"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The names are joined with "، "; pdftotext reorders mixed Arabic and Latin runs.
    for (const char *part : {"راوتر", "TP-Link", "،", "كيبل شبكة"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    const QStringList fonts = embeddedFonts(path);
    EXPECT_TRUE(fonts.contains("NotoSansArabic-Regular")) << fonts.join(' ').toStdString();
    EXPECT_TRUE(fonts.contains("NotoSansArabic-Bold")) << fonts.join(' ').toStdString();
}

TEST_F(ReportExportTest, ColumnsRunFromTheRightInOrder)
{
    // pdftotext boxes Arabic letter by letter, so the row's whole words show the order: date,
    // pieces, the Latin part of the names, total, paid, rest and debt, from the right.
    const QList<PdfWord> words = pdfWords(exportReport(invoices(1)));
    // Left edges of every word matching text in either reading order, rightmost first.
    auto leftEdges = [&](const QString &text) {
        QList<double> xs;
        for (const PdfWord &w : words) {
            if (w.is(text))
                xs.append(w.xMin);
        }
        std::sort(xs.begin(), xs.end(), std::greater<>());
        return xs;
    };
    // 80000 total minus 50000 paid leaves 30000 in two cells; sorted descending, rest[0] is the
    // righter of the two.
    const QList<double> rest = leftEdges("30000"); // الباقي and الدين
    ASSERT_EQ(rest.size(), 2);
    ASSERT_EQ(leftEdges("2026-08-01").size(), 1);
    // value(0, -1) puts -1 for a missing word, so the order check below fails instead of indexing
    // out of range.
    const QList<double> xs = {leftEdges("2026-08-01")[0],
                              leftEdges("5").value(0, -1),
                              leftEdges("TP-Link").value(0, -1),
                              leftEdges("80000").value(0, -1),
                              leftEdges("50000").value(0, -1),
                              rest[0],
                              rest[1]};
    // Each cell must stand strictly left of the one before it.
    for (qsizetype i = 1; i < xs.size(); ++i)
        EXPECT_LT(xs[i], xs[i - 1]) << "cell " << i;
    EXPECT_GT(xs[0], 400); // the date stands at the right edge of an A4 page
}

TEST_F(ReportExportTest, FiveHundredInvoicesRunOverPagesEachStartingWithTheHeaderRow)
{
    const QString path = exportReport(invoices(500));
    const int pages = pdfPages(path);
    // More than ten pages shows the table really breaks across pages.
    EXPECT_GT(pages, 10);
    int rows = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(path, page, page);
        EXPECT_TRUE(text.contains("التاريخ") && text.contains("الدين")) << "page " << page;
        // Each row's date contains this prefix and the header block does not, so the sum counts
        // each row once. A row lost or repeated at a page break moves it off 500.
        rows += int(text.count(QStringLiteral("2026-08-")));
    }
    EXPECT_EQ(rows, 500);
}

TEST_F(ReportExportTest, AnEmptyPeriodGivesZerosAndTheHeaderRowAlone)
{
    // No invoices, all three amounts zero, and a period text without "2026-".
    const QString path = waitForTask(ReportExportService::exportInvoicesPdf(
        {}, QStringLiteral("5/8/2026"), QStringLiteral("محل النور"), 0, 0, 0, setup));
    EXPECT_EQ(pdfPages(path), 1);
    const QString text = pdfText(path);
    for (const QString &header : reportTableHeader()) {
        // A header of two words may wrap inside its cell.
        for (const QString &word : header.split(' '))
            EXPECT_TRUE(text.contains(word)) << word.toStdString();
    }
    // Exactly three standalone zeros: the three amounts passed as 0, with nothing added by the
    // empty table.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("(^|\\s)0(\\s|$)"))), 3);
    EXPECT_FALSE(text.contains("2026-"));
}

TEST_F(ReportExportTest, AFolderThatCannotBeMadeFailsWithoutOpening)
{
    // A plain file named "file" stands where a folder must be made, so creating file/Downloads
    // fails.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setup.downloadsDir = dir.filePath("file/Downloads");
    EXPECT_THROW(exportReport(invoices(2)), std::exception);
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(ReportExportTest, AFailedWriteLeavesTheEarlierReportWhole)
{
    exportReport(invoices(2));
    QFile earlier(expectedPath());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    // Files may not grow past 1 KB for a moment: writing the new report fails, as on a full disk.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so that going past the limit makes the write fail with an error instead
    // of killing the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    // Forty invoices make a report larger than these 1024 bytes, so its write fails.
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(exportReport(invoices(40)), std::exception);
    // Limit and handler are restored before the checks, so later writes in the run are unaffected.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
    // Hidden files count too, so a leftover temporary file beside the report would show as a
    // second entry.
    EXPECT_EQ(QDir(dir.filePath("Downloads")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(opener->opened.size(), 1); // the first export's only
}

TEST_F(ReportExportTest, AnOpenerFailureEndsTheExportButKeepsTheFile)
{
    // The opener throws for file URLs; the report is already written by then, so the file must
    // stay.
    opener->throwFor = QStringLiteral("file");
    EXPECT_THROW(exportReport(invoices(1)), std::exception);
    EXPECT_TRUE(QFile::exists(expectedPath()));
}

struct FontCase
{
    const char *name;
    QStringList present; // files in the fonts folder: name=source
    QString regular;
    QString bold;
    // Whether a bold file was found; when false, bold text takes the regular family.
    bool boldFound;
    // Font names that pdffonts must list as embedded, without the subset prefix.
    QStringList embedded;
};

class ReportFontFallbackTest : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(ReportFontFallbackTest, FirstPresentFaceOfEachList)
{
    const FontCase &c = GetParam();
    QTemporaryDir fonts;
    // Each "name=source" entry copies a system font under the name the candidate lists look for.
    for (const QString &entry : c.present) {
        const QStringList parts = entry.split('=');
        ASSERT_TRUE(QFile::copy(parts[1], fonts.filePath(parts[0])));
    }
    // Regular tries tahoma.ttf then arial.ttf; bold tries tahomabd.ttf then arialbd.ttf. The first
    // existing file of each list is used.
    const ReportFontFiles files{{fonts.filePath("tahoma.ttf"), fonts.filePath("arial.ttf")},
                                {fonts.filePath("tahomabd.ttf"), fonts.filePath("arialbd.ttf")}};
    const ReportFonts loaded = ReportFonts::load(files);
    EXPECT_EQ(loaded.regularFamily, c.regular);
    EXPECT_EQ(loaded.boldFamily, c.bold);
    EXPECT_EQ(loaded.boldFound, c.boldFound);

    auto opener = std::make_shared<RecordingUrlOpener>();
    // This suite has no fixture, so the services are installed here and reset after the export.
    AppServices::install(nullptr, opener);
    QTemporaryDir out;
    ReportExportSetup setup;
    setup.fonts = files;
    setup.downloadsDir = out.path();
    const QString path = waitForTask(ReportExportService::exportInvoicesPdf(
        invoices(2), QStringLiteral("آب 2026"), QStringLiteral("Shop"), 0, 0, 0, setup));
    AppServices::reset();
    const QStringList embedded = embeddedFonts(path);
    for (const QString &font : c.embedded)
        EXPECT_TRUE(embedded.contains(font)) << embedded.join(' ').toStdString();
    // With no bold face found, no embedded font may carry Bold in its name.
    if (!c.boldFound) {
        EXPECT_FALSE(embedded.join(' ').contains("Bold")) << embedded.join(' ').toStdString();
    }
}

// Only the Arial names present gives DejaVu for both styles. Tahoma without any bold file makes
// bold fall back to the regular family. Nothing present falls back to Helvetica with no embedded
// font to check.
INSTANTIATE_TEST_SUITE_P(
    Fonts, ReportFontFallbackTest,
    ::testing::Values(FontCase{"tahomaAbsentArialPresent",
                               {"arial.ttf=" + kDejaVu + "DejaVuSans.ttf",
                                "arialbd.ttf=" + kDejaVu + "DejaVuSans-Bold.ttf"},
                               "DejaVu Sans",
                               "DejaVu Sans",
                               true,
                               {"DejaVuSans", "DejaVuSans-Bold"}},
                      FontCase{"tahomaWithoutAnyBoldFace",
                               {"tahoma.ttf=" + kNoto + "NotoSansArabic-Regular.ttf",
                                "arial.ttf=" + kDejaVu + "DejaVuSans.ttf"},
                               "Noto Sans Arabic",
                               "Noto Sans Arabic",
                               false,
                               {"NotoSansArabic-Regular"}},
                      FontCase{"noneAtAll", {}, "Helvetica", "Helvetica", false, {}}),
    [](const ::testing::TestParamInfo<FontCase> &info) { return std::string(info.param.name); });

TEST(ReportFonts, AFileThatIsNoFontFails)
{
    QTemporaryDir fonts;
    QFile broken(fonts.filePath("tahoma.ttf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();
    // A file that exists but is not a font raises an exception rather than counting as absent.
    EXPECT_THROW(ReportFonts::load({{broken.fileName()}, {}}), std::exception);
}

TEST(SalesReportContent, RowCells)
{
    Invoice sale;
    sale.items = {{"a", "راوتر", 1000, 0, 3}, {"b", "كيبل", 250.5, 0, 2}};
    sale.total = 3501;
    sale.paidAmount = 1000.4;
    sale.createdAt = QDateTime(QDate(2026, 8, 9), QTime(23, 59));
    // Cells in order: date, customer, pieces, names, total, paid, rest, debt. No customer shows
    // "—", and 3+2 gives 5 pieces. Paid 1000.4 shows 1000, and the rest 3501 − 1000.4 = 2500.6
    // shows 2501.
    EXPECT_EQ(reportTableRow(sale), (ReportTableRow{"2026-08-09", "—", "5", "راوتر، كيبل", "3501",
                                                    "1000", "2501", "2501"}));

    // An empty but present name gives an empty cell, unlike the absent one above.
    sale.customerName = QString();
    sale.paidAmount = 4000; // paid above the total
    // With no date, the date cell shows "—".
    sale.createdAt.reset();
    const ReportTableRow overpaid = reportTableRow(sale);
    EXPECT_EQ(overpaid[0], "—");
    EXPECT_EQ(overpaid[1], "");
    // 3501 − 4000 is negative; rest and debt stop at 0.
    EXPECT_EQ(overpaid[6], "0");
    EXPECT_EQ(overpaid[7], "0");
    EXPECT_EQ(reportTableHeader()[0], "التاريخ");
    EXPECT_EQ(reportTableHeader()[7], "الدين");
}

TEST(ReportExportService, FileNameStampsTheMinute)
{
    // 04:05:59 stamps 0405: hour and minute zero-padded, seconds dropped.
    EXPECT_EQ(ReportExportService::fileNameAt(QDateTime(QDate(2026, 8, 9), QTime(4, 5, 59))),
              "زلفانور-تقرير-2026-08-09_0405.pdf");
}

} // namespace
