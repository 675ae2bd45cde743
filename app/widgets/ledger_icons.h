#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace zelvanor {

// Line icons of the money and people pages (expense categories, their figure cards, employee
// rows), drawn on the same 24 x 24 grid as the other line icons.
enum class LedgerIcon {
    stockBox,
    house,
    bolt,
    badge,
    receipt,
    today,
    calendarMonth,
    tag,
    payments,
    personAdd,
    person,
    phone,
};

QIcon ledgerIcon(LedgerIcon icon, const QColor &color, int side = 24);
void paintLedgerIcon(QPainter &painter, LedgerIcon icon, const QRectF &box, const QColor &color);

} // namespace zelvanor
