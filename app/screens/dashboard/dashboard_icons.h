#pragma once

#include <QColor>
#include <QIcon>

namespace zelvanor {

// The dashboard's line icons that no other screen draws.
enum class DashboardIcon {
    bolt,     // a quick look
    trending, // a rising line: profit, the sales chart
    people,   // debtors
    document, // invoices
    tick,     // a paid debt
    info,     // more about a row
    receipt,  // a sale's details
    chevronDown,
    expenses,
};

QIcon dashboardIcon(DashboardIcon icon, const QColor &color, int side = 20);

} // namespace zelvanor
