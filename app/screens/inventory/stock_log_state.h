#pragma once

#include "app/models/inventory_log.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zelvanor {

// How one stock-log row reads: the type's label and colour, the date and the signed difference.
struct StockLogRow
{
    enum class Tone { teal, violet, grey, rose };
    QString productName;
    QString typeLabel;
    Tone typeTone = Tone::grey;
    QString dateText;
    QString deltaText; // empty when the entry has no difference
    bool deltaNegative = false;
};

namespace stocklog {

// Local midnight of the first day of the month holding `now`.
QDateTime monthStart(const QDateTime &now);
// The entries dated at or after `monthStart`, in the order received (undated ones left out).
QList<InventoryLogEntry> thisMonth(const QList<InventoryLogEntry> &entries,
                                   const QDateTime &monthStart);
StockLogRow row(const InventoryLogEntry &entry);
QString typeLabel(InventoryLogType type);
// "—" for no date, else year-month-day with two-digit month and day, local time.
QString formatDate(const std::optional<QDateTime> &date);

} // namespace stocklog
} // namespace zelvanor
