/*
 * Pure helpers for the stock log: the start of the current month, filtering entries to that month,
 * and turning one entry into a row's texts and tone.
 */
#include "app/screens/inventory/stock_log_state.h"

namespace zelvanor::stocklog {

QDateTime monthStart(const QDateTime &now)
{
    // The date is taken after converting to local time, so the month is the local one. For
    // example, any moment in mid-March yields March 1 at local midnight.
    const QDate today = now.toLocalTime().date();
    return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
}

QList<InventoryLogEntry> thisMonth(const QList<InventoryLogEntry> &entries,
                                   const QDateTime &monthStart)
{
    QList<InventoryLogEntry> kept;
    for (const InventoryLogEntry &entry : entries) {
        // Undated entries are dropped. There is no upper bound, so anything at or after the start
        // is kept.
        if (entry.createdAt && *entry.createdAt >= monthStart)
            kept.append(entry);
    }
    return kept;
}

QString typeLabel(InventoryLogType type)
{
    switch (type) {
    case InventoryLogType::added:
        return QStringLiteral("إضافة منتج جديد");
    case InventoryLogType::restocked:
        return QStringLiteral("تعبئة مخزون");
    case InventoryLogType::edited:
        return QStringLiteral("تعديل بيانات");
    case InventoryLogType::deleted:
        return QStringLiteral("حذف منتج");
    }
    return {};
}

QString formatDate(const std::optional<QDateTime> &date)
{
    if (!date)
        return QStringLiteral("—");
    return date->toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

StockLogRow row(const InventoryLogEntry &entry)
{
    // The table is indexed by int(entry.type), so its order must match InventoryLogType's
    // declaration order.
    static const StockLogRow::Tone kTones[] = {StockLogRow::Tone::teal, StockLogRow::Tone::violet,
                                               StockLogRow::Tone::grey, StockLogRow::Tone::rose};
    StockLogRow row;
    row.productName = entry.productName;
    row.typeLabel = typeLabel(entry.type);
    row.typeTone = kTones[int(entry.type)];
    row.dateText = formatDate(entry.createdAt);
    if (entry.quantityDelta) {
        const qint64 delta = *entry.quantityDelta;
        row.deltaNegative = delta < 0;
        // Zero and positive values get a plus sign: 5 gives "+5" and 0 gives "+0". Negative values
        // carry their own minus from QString::number, so -3 gives "-3".
        row.deltaText = delta < 0 ? QString::number(delta) : QStringLiteral("+%1").arg(delta);
    }
    return row;
}

} // namespace zelvanor::stocklog
