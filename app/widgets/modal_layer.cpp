#include "app/widgets/modal_layer.h"

#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace zelvanor {

namespace {

bool isReturn(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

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

ModalLayer::ModalLayer(QWidget *context) : ModalLayer(context, new LayerCard) {}

ModalLayer::ModalLayer(QWidget *context, QWidget *card)
    : QDialog(context ? context->window() : nullptr), m_card(card)
{
    m_card->setParent(this);
    if (parentWidget())
        setWindowFlags(Qt::Widget);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

ModalLayer::~ModalLayer()
{
    qApp->removeEventFilter(this); // deleted while shown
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
    if (!m_returnPressesButtons) {
        // A focused button takes the key before any of its parents could see it.
        if (visible)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
}

void ModalLayer::keepReturnOffButtons()
{
    m_returnPressesButtons = false;
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (!m_returnPressesButtons && event->type() == QEvent::KeyPress &&
        isReturn(static_cast<QKeyEvent *>(event))) {
        // Inside a dialog a focused button presses on Return; outside one it goes unheeded.
        auto *button = qobject_cast<QPushButton *>(watched);
        return button && isAncestorOf(button);
    }
    return false;
}

void ModalLayer::keyPressEvent(QKeyEvent *event)
{
    // Nor does a Return from a field press a button that was last in focus.
    if (!m_returnPressesButtons && isReturn(event)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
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
