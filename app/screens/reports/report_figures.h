#pragma once

#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/debtor_summary.h"
#include "app/models/invoice.h"
#include "app/models/payment_mix.h"
#include "app/models/top_products.h"
#include "app/screens/reports/report_period.h"
#include "app/screens/reports/report_series.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zelvanor {

// One figure of the KPI row, beside the same figure of the period before.
struct ReportKpi
{
    QString title;
    double value = 0;
    double previous = 0;
    bool isCount = false;

    double change() const;
};

// Everything the reports page shows, computed from the shop's whole lists at one moment.
struct ReportFigures
{
    ReportRange range;
    ReportRange previousRange;
    QString caption;
    QList<Invoice> invoices; // the period's, newest first

    double revenue = 0;
    double previousRevenue = 0;
    double profit = 0;
    double previousProfit = 0;
    qsizetype invoiceCount = 0;
    qsizetype previousCount = 0;
    double newCredit = 0;
    PaymentMix paymentMix; // debt payments of the period count as cash
    double received = 0;
    double previousReceived = 0;

    ReportSeries series;
    QList<TopProducts::Entry> topProducts;
    double topRevenue = 1.0;
    // Whatever the period: who owes now, and the age of the oldest sale still owed by one of
    // them. The debtors point into the customers' list the figures were computed from.
    DebtorSummary debts;
    qint64 oldestUnpaidDays = 0;

    // Sales, profit, invoices, received, in the row's order.
    QList<ReportKpi> kpis() const;
};

struct ReportInputs
{
    QList<Invoice> invoices;
    QList<Customer> customers;
    QList<DebtPayment> payments;
};

// One pass over each list; the debtors point into `lists.customers`.
ReportFigures computeReportFigures(const ReportInputs &lists, ReportPeriod period,
                                   const std::optional<PickedDays> &custom, const QDateTime &now);

} // namespace zelvanor
