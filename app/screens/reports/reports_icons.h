#pragma once

#include <QColor>
#include <QIcon>

namespace zelvanor::reports {

// The reports page's own line icons; the receipt is the point of sale's.
enum class ReportsIcon { payments, trendingUp, pdf, calendar };

QIcon reportsIcon(ReportsIcon icon, const QColor &color, int side = 24);

} // namespace zelvanor::reports
