#pragma once

#include "app/services/report_fonts.h"
#include "app/services/sales_report_content.h"

#include <QByteArray>

namespace zelvanor {

// The report as PDF bytes: A4 portrait, 2 cm margins, right to left; the centred header
// block, then the invoices table whose header row starts every page it runs over. Paints
// through QPdfWriter; safe on a worker thread.
QByteArray renderSalesReportPdf(const SalesReportContent &content, const ReportFonts &fonts);

} // namespace zelvanor
