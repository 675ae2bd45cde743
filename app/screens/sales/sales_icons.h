#pragma once

#include <QColor>
#include <QIcon>

namespace zelvanor::sales {

// The point of sale's line icons, drawn with the painter so they need no image files.
enum class SalesIcon {
    cart,
    cartRemove,
    stockBox,
    search,
    swap,
    category,
    person,
    phone,
    money,
    banknotes,
    creditCard,
    mobile,
    printer,
    receipt,
    chat,
    clock,
    check,
    minus,
    plus,
};

// A monochrome icon in `color` (white by default, for paintTintedIcon).
QIcon salesIcon(SalesIcon kind, const QColor &color = Qt::white);

} // namespace zelvanor::sales
