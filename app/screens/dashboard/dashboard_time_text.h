#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zelvanor {

// The dashboard's texts of a local time, built from the shared date and clock pieces.

// "01:07 م"; the empty text without a time.
QString dashboardTimeText(const std::optional<QDateTime> &time);
// "2026-08-09".
QString dashboardDateText(const QDateTime &time);
// "2026-08-09 · 01:07 م"; "—" without a time.
QString dashboardDateTimeText(const std::optional<QDateTime> &time);

} // namespace zelvanor
