#include "app/screens/sales/cart_sheet.h"

#include "app/screens/sales/cart_panel.h"
#include "app/theme/app_theme.h"

#include <QVBoxLayout>

namespace zelvanor::sales {

namespace {

// The sheet's own surface in place of the layer's card: rounded only where it meets the barrier.
QWidget *makeSheetSurface(const AppPalette &p)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("cartSheet"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(
        QStringLiteral("#cartSheet { background: %1; border-top-left-radius: 20px;"
                       " border-top-right-radius: 20px; }")
            .arg(p.surface.name()));
    return sheet;
}

} // namespace

CartSheet::CartSheet(SalesScreenState &state, QWidget *window)
    : ModalLayer(window, makeSheetSurface(AppTheme::of(window))), m_panel(new CartPanel(state))
{
    setFocusPolicy(Qt::StrongFocus);
    keepReturnOffButtons();
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(0, 10, 0, 0);
    layout->addWidget(m_panel);
    connect(m_panel, &CartPanel::checkoutPressed, this, &CartSheet::checkoutPressed);
    hide();
}

void CartSheet::open()
{
    // Shown as it is, without a dialog's modality: the layer is its window's own barrier.
    show();
    setFocus();
}

void CartSheet::relayout()
{
    const int sheetHeight = static_cast<int>(height() * kHeightShare);
    card()->setGeometry(0, height() - sheetHeight, width(), sheetHeight);
}

} // namespace zelvanor::sales
