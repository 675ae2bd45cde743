#include "app/widgets/modal_layer.h"

#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"

#include <QMouseEvent>
#include <QPainter>

namespace zelvanor {

namespace {

class LayerCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCardSurface(painter, QRectF(rect()), ModalLayer::kCardRadius, AppTheme::of(this));
    }
};

} // namespace

ModalLayer::ModalLayer(QWidget *context)
    : QDialog(context ? context->window() : nullptr), m_card(new LayerCard(this))
{
    if (parentWidget())
        setWindowFlags(Qt::Widget);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

QRect ModalLayer::cardGeometry() const
{
    return m_card->geometry();
}

void ModalLayer::setVisible(bool visible)
{
    if (visible && parentWidget()) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    QDialog::setVisible(visible);
    if (visible)
        relayout();
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void ModalLayer::mousePressEvent(QMouseEvent *event)
{
    if (!m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void ModalLayer::paintEvent(QPaintEvent *)
{
    // The barrier that dims what lies under the layer.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void ModalLayer::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    relayout();
}

} // namespace zelvanor
