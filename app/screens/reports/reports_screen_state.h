#pragma once

#include "app/screens/reports/report_figures.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

namespace zelvanor {

// What the export prints of a period: its invoices, newest first, and the header's figures.
struct ReportExportFigures
{
    QString caption;
    QList<Invoice> invoices;
    double revenue = 0;
    double newCredit = 0;
    double profit = 0;
};

// The reports page's rules: the three live lists, the selected period, the picked days, the
// chart mode and the export guard. Knows no widgets; the figures are computed afresh from the
// whole lists at the clock's current time.
class ReportsScreenState
{
public:
    using Clock = std::function<QDateTime()>;

    explicit ReportsScreenState(Clock now = &QDateTime::currentDateTime);

    void setInvoices(QList<Invoice> invoices);
    void setCustomers(QList<Customer> customers);
    void setPayments(QList<DebtPayment> payments);
    // Until all three lists have delivered, the page waits.
    bool hasData() const { return m_hasInvoices && m_hasCustomers && m_hasPayments; }

    ReportPeriod period() const { return m_period; }
    const std::optional<PickedDays> &customRange() const { return m_customRange; }
    // A tap on a tab; the custom tab opens the picker first (see pickerLimits()).
    static bool opensPicker(ReportPeriod period) { return period == ReportPeriod::custom; }
    void selectPeriod(ReportPeriod period) { m_period = period; }
    // The picker's answer: a confirmed range replaces the custom one; a dismissed picker
    // (nullopt) keeps the earlier one. Either way the custom period is selected.
    void finishPicking(const std::optional<PickedDays> &picked);

    struct PickerLimits
    {
        QDate firstDay; // 1 January of the year two before this one
        QDate lastDay;  // tomorrow
    };
    PickerLimits pickerLimits() const;

    bool showsProfit() const { return m_showsProfit; }
    void setShowsProfit(bool profit) { m_showsProfit = profit; }

    bool isExporting() const { return m_exporting; }
    // False (and nothing changes) while an export runs.
    bool beginExport();
    void endExport() { m_exporting = false; }

    QDateTime now() const { return m_now(); }
    ReportFigures figures() const;
    // The selected period's export figures as of this moment, computed by the returned function
    // on any thread: it holds its own copies of the lists and of the clock's time.
    std::function<ReportExportFigures()> exportFigures() const;

private:
    Clock m_now;
    ReportInputs m_lists;
    bool m_hasInvoices = false;
    bool m_hasCustomers = false;
    bool m_hasPayments = false;
    ReportPeriod m_period = ReportPeriod::month;
    std::optional<PickedDays> m_customRange;
    bool m_showsProfit = false;
    bool m_exporting = false;
};

} // namespace zelvanor
