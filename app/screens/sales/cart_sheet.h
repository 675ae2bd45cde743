#pragma once

#include <QWidget>

namespace zelvanor {

class SalesScreenState;

namespace sales {

class CartPanel;

// The compact layout's cart: a modal bottom sheet, 85 % of the window's height, holding the
// cart panel. It stays until dismissed (a tap above it or Escape), even after a sale.
class CartSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.85;

    CartSheet(SalesScreenState &state, QWidget *window);

    CartPanel *panel() const { return m_panel; }
    QRect sheetGeometry() const;
    void open();
    void dismiss();

signals:
    void checkoutPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_sheet;
    CartPanel *m_panel;
};

} // namespace sales
} // namespace zelvanor
