#pragma once

#include "app/screens/reports/report_period.h"

#include <QDate>

#include <functional>
#include <optional>

class QWidget;

namespace zelvanor::reports {

class ReportRangeDialog;

// Opens the two-day picker over the window of `context`, limited to firstDay..lastDay and
// showing `initial`. `done` gets the confirmed days, or nullopt when the picker was dismissed.
ReportRangeDialog *openReportRangeDialog(QWidget *context, const QDate &firstDay,
                                         const QDate &lastDay,
                                         const std::optional<PickedDays> &initial,
                                         std::function<void(std::optional<PickedDays>)> done);

} // namespace zelvanor::reports
