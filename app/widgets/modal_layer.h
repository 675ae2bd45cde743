#pragma once

#include <QDialog>

namespace zelvanor {

// A modal layer over the whole window that holds `context`, rather than a window of its own: it
// dims what lies under it, follows the window's size, and a click outside its card or Escape
// closes it. No window manager or compositor is needed for the see-through barrier, and toasts
// stay on the same window. The layer deletes itself once closed.
class ModalLayer : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kCardRadius = 18;

    // The card's rectangle in the layer's coordinates (clicks outside it close the layer).
    QRect cardGeometry() const;

    ~ModalLayer() override;

    void setVisible(bool visible) override;

protected:
    explicit ModalLayer(QWidget *context);
    // A layer whose card is `card`, a surface its owner draws or styles, not the standard one.
    ModalLayer(QWidget *context, QWidget *card);

    // The rounded surface the content lies on; placed by relayout().
    QWidget *card() const { return m_card; }
    // Places the card; called whenever the layer is shown or changes size.
    virtual void relayout() = 0;
    // Return and Enter then press no button of the layer, as outside a dialog (a click or Space
    // still does): for content that also lives outside one, where a stray Return does nothing.
    // Called before the layer is shown.
    void keepReturnOffButtons();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_card;
    bool m_returnPressesButtons = true;
};

} // namespace zelvanor
