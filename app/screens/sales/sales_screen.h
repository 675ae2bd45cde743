#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace zelvanor {

class SalesScreenState;
struct Product;

namespace sales {
class CartPanel;
class CartSheet;
class CatalogueArea;
class ReceiptModal;
} // namespace sales

// The point of sale: the catalogue and, from 700 px up, the cart panel beside it; below that,
// a floating cart button opens the cart in a bottom sheet. The rules live in SalesScreenState.
class SalesScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 700;
    static constexpr int kCartPanelWidth = 340;

    SalesScreen(const QString &storeId, const QString &sellerName, const QString &storeName,
                QWidget *parent = nullptr);
    ~SalesScreen() override;

    SalesScreenState &state() const { return *m_state; }
    sales::CatalogueArea *catalogue() const { return m_catalogue; }
    sales::CartPanel *sidePanel() const { return m_sidePanel; }
    QPushButton *cartFab() const { return m_fab; }
    sales::CartSheet *openSheet() const;
    sales::ReceiptModal *receipt() const;
    bool isWide() const { return width() >= kWideFrom; }

    void openCartSheet();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addToCart(const Product &product);
    void showOutOfStockDialog(const Product &product);
    void checkout();
    void showCheckoutOptionsDialog();
    void performCheckout(bool sendWhatsapp);
    void applyLayout();
    void refreshSale();

    SalesScreenState *m_state;
    sales::CatalogueArea *m_catalogue;
    QWidget *m_divider;
    sales::CartPanel *m_sidePanel;
    QPushButton *m_fab;
    QPointer<sales::CartSheet> m_sheet;
    QPointer<sales::ReceiptModal> m_receipt;
};

} // namespace zelvanor
