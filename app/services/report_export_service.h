#pragma once

#include "app/models/invoice.h"
#include "app/services/report_fonts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

namespace zelvanor {

// Where and with what the report is made; the defaults are the platform's.
struct ReportExportSetup
{
    ReportFontFiles fonts = ReportFontFiles::platformDefault();
    // Empty: the user's Downloads folder.
    QString downloadsDir;
    // The clock of the file name; called on the worker thread.
    std::function<QDateTime()> now = &QDateTime::currentDateTime;
};

// The period's invoices as a PDF sales report in the Downloads folder, opened in the system's
// viewer. Fonts, layout, serialisation and the write run on a worker thread, so the caller's
// thread only waits; the opening happens on the calling thread. Every failure (a font that
// cannot be read, a folder that cannot be made, a file that cannot be written, the opener)
// ends the task with that error. The file is written whole or not at all: an earlier report
// of the same name stays as it was when the write fails.
class ReportExportService
{
public:
    // The written file's full path.
    static QCoro::Task<QString> exportInvoicesPdf(QList<Invoice> invoices, QString caption,
                                                  QString storeName, double newCredit,
                                                  double profit, double revenue,
                                                  ReportExportSetup setup = {});

    // The user's Downloads folder: USERPROFILE\Downloads on Windows (the working folder's
    // when unset), the desktop's download folder elsewhere; made when missing, or throws.
    static QString downloadsDir();
    // "زلفانور-تقرير-" + yyyy-MM-dd_HHmm + ".pdf"
    static QString fileNameAt(const QDateTime &at);
};

} // namespace zelvanor
