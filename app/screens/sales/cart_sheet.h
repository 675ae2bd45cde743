#pragma once

#include "app/widgets/modal_layer.h"

namespace zelvanor {

class SalesScreenState;

namespace sales {

class CartPanel;

// The compact layout's cart: a modal bottom sheet, 85 % of the window's height, holding the
// cart panel. It stays until dismissed (a tap above it or Escape), even after a sale.
class CartSheet : public ModalLayer
{
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.85;

    CartSheet(SalesScreenState &state, QWidget *window);

    CartPanel *panel() const { return m_panel; }
    QRect sheetGeometry() const { return cardGeometry(); }
    void open() override;

signals:
    void checkoutPressed();

protected:
    void relayout() override;

private:
    CartPanel *m_panel;
};

} // namespace sales
} // namespace zelvanor
