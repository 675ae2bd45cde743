/*
 * Draws each payment method as a hand-painted checkable tile and lays the tiles in a row in
 * paymentMethodsInOrder's order. The selector keeps at most one tile checked itself: a click sets
 * the method on every tile and then emits methodChosen. setMethod lets the screen set the choice
 * without emitting, and tile finds a tile by its method.
 */
#include "app/screens/sales/payment_method_selector.h"

#include "app/screens/sales/payment_method_labels.h"
#include "app/screens/sales/sales_icons.h"
#include "app/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zelvanor::sales {

namespace {

// Picks the icon drawn on each tile, and an unknown value gets the cash icon.
SalesIcon iconOf(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::cash:
        return SalesIcon::banknotes;
    case PaymentMethod::masterCard:
        return SalesIcon::creditCard;
    case PaymentMethod::zainCash:
        return SalesIcon::mobile;
    }
    return SalesIcon::banknotes;
}

} // namespace

PaymentMethodTile::PaymentMethodTile(PaymentMethod method, QWidget *parent)
    : QAbstractButton(parent), m_method(method)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setText(paymentMethodLabel(method));
    setAccessibleName(text());
}

void PaymentMethodTile::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    const QColor colour = isChecked() ? palette.accent : palette.textSecondary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline's stroke inside the widget, so its edges are not
    // clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(isChecked() ? palette.accent : palette.border, 1.2));
    painter.setBrush(isChecked() ? palette.accentSoft : palette.surfaceHigh);
    painter.drawRoundedRect(box, 10, 10);
    // The 20 px icon is centred 8 px from the top. The label box runs from y 30 to 2 px above the
    // bottom, which is 30 to 56 at the hinted 58 px height.
    const QRect iconRect(width() / 2 - 10, 8, 20, 20);
    salesIcon(iconOf(m_method), colour).paint(&painter, iconRect);
    QFont font = this->font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(2, 30, width() - 4, height() - 32), Qt::AlignCenter, text());
}

PaymentMethodSelector::PaymentMethodSelector(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (PaymentMethod method : paymentMethodsInOrder()) {
        // Created without a parent; adding it to the layout makes it a child of this selector.
        auto *tile = new PaymentMethodTile(method);
        m_tiles << tile;
        layout->addWidget(tile, 1);
        connect(tile, &QAbstractButton::clicked, this, [this, method] {
            // Clicking the already chosen tile first toggles it off. setMethod then checks it
            // again, so a click can never leave the row with nothing chosen.
            setMethod(method);
            emit methodChosen(method);
        });
    }
}

void PaymentMethodSelector::setMethod(PaymentMethod method)
{
    for (PaymentMethodTile *tile : std::as_const(m_tiles))
        tile->setChecked(tile->method() == method);
}

PaymentMethodTile *PaymentMethodSelector::tile(PaymentMethod method) const
{
    for (PaymentMethodTile *tile : m_tiles) {
        if (tile->method() == method)
            return tile;
    }
    // nullptr when no tile has that method.
    return nullptr;
}

} // namespace zelvanor::sales
