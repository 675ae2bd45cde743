/*
 * Builds a PDF sales report from a list of invoices, saves it to a downloads folder and opens it.
 * The coroutine packs its arguments into a SalesReportContent and hands it, with the setup, to a
 * worker thread. The worker loads the fonts, renders the PDF, picks the folder and file name, and
 * writes the file through QSaveFile. It catches every exception and returns it inside
 * WrittenReport, so the coroutine rethrows it on its own thread after the await. On success the
 * coroutine asks the URL opener to show the file and returns its path.
 */
#include "app/services/report_export_service.h"

#include "app/app_services.h"
#include "app/services/sales_report_content.h"
#include "app/services/sales_report_pdf.h"
#include "plugins/url_opener/url_opener.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <stdexcept>

namespace zelvanor {

namespace {

QString makeFolder(const QString &path)
{
    // mkpath also succeeds when the folder already exists. The returned path is made absolute and
    // cleaned, so callers always get a full path.
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create the folder " + path.toStdString());
    return QDir::cleanPath(QDir(path).absolutePath());
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit. With the direct-write
    // fallback off, a folder where no temporary file can be made fails the write instead of
    // overwriting the target in place, so an earlier report keeps its contents.
    file.setDirectWriteFallback(false);
    // A short write counts as a failure, just like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

// Everything but the opening: the file's path, or the failure.
struct WrittenReport
{
    QString path;
    std::exception_ptr failure;
};

WrittenReport writeReport(const SalesReportContent &content, const ReportExportSetup &setup)
{
    try {
        // Fonts load and the PDF renders before any folder is made, so a font or layout failure
        // leaves the disk untouched.
        const ReportFonts fonts = ReportFonts::load(setup.fonts);
        const QByteArray pdf = renderSalesReportPdf(content, fonts);
        const QString folder = setup.downloadsDir.isEmpty() ? ReportExportService::downloadsDir()
                                                            : makeFolder(setup.downloadsDir);
        // setup.now() runs here, on the worker thread. The name only goes down to the minute, so a
        // second export within the same minute replaces the first file.
        const QString path = QDir(folder).filePath(ReportExportService::fileNameAt(setup.now()));
        writeWhole(path, pdf);
        return {path, nullptr};
    } catch (...) {
        return {QString(), std::current_exception()};
    }
}

// Outside the coroutine: the worker's copies are made here, not from the coroutine's frame.
QFuture<WrittenReport> startWriting(SalesReportContent content, ReportExportSetup setup)
{
    return QtConcurrent::run([content = std::move(content), setup = std::move(setup)] {
        return writeReport(content, setup);
    });
}

} // namespace

QString ReportExportService::downloadsDir()
{
#ifdef Q_OS_WIN
    // With USERPROFILE unset, the current working folder stands in for the profile.
    const QString profile = qEnvironmentVariable("USERPROFILE", QDir::currentPath());
    return makeFolder(profile + QStringLiteral("\\Downloads"));
#else
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral("Downloads"));
    return makeFolder(folder);
#endif
}

QString ReportExportService::fileNameAt(const QDateTime &at)
{
    return QStringLiteral("زلفانور-تقرير-") + at.toString(QStringLiteral("yyyy-MM-dd_HHmm")) +
           QStringLiteral(".pdf");
}

QCoro::Task<QString> ReportExportService::exportInvoicesPdf(QList<Invoice> invoices,
                                                            QString caption, QString storeName,
                                                            double newCredit, double profit,
                                                            double revenue, ReportExportSetup setup)
{
    // Named steps, no temporaries inside the awaited expression: GCC 12 destroys those twice.
    SalesReportContent content;
    content.storeName = storeName;
    content.caption = caption;
    content.revenue = revenue;
    content.newCredit = newCredit;
    content.profit = profit;
    // Moved on, not shared: the worker frees the rows when it is done, not this thread.
    content.invoices = std::move(invoices);
    QFuture<WrittenReport> writing = startWriting(std::move(content), std::move(setup));
    const WrittenReport written = co_await writing;
    if (written.failure)
        std::rethrow_exception(written.failure);
    // Whether a viewer took it is not examined; an error from the opener ends the export.
    co_await AppServices::urlOpener().open(QUrl::fromLocalFile(written.path));
    co_return written.path;
}

} // namespace zelvanor
