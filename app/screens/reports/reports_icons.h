#pragma once

#include <QColor>
#include <QIcon>

namespace zelvanor::reports {

enum class ReportsIcon { payments, trendingUp, receipt, pdf, calendar };

QIcon reportsIcon(ReportsIcon icon, const QColor &color, int side = 24);

} // namespace zelvanor::reports
