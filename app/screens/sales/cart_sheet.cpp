#include "app/screens/sales/cart_sheet.h"

#include "app/screens/sales/cart_panel.h"
#include "app/theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zelvanor::sales {

CartSheet::CartSheet(SalesScreenState &state, QWidget *window)
    : QWidget(window), m_sheet(new QWidget(this)), m_panel(new CartPanel(state))
{
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    m_sheet->setObjectName(QStringLiteral("cartSheet"));
    m_sheet->setAttribute(Qt::WA_StyledBackground);
    const AppPalette &p = AppTheme::of(window);
    m_sheet->setStyleSheet(
        QStringLiteral("#cartSheet { background: %1; border-top-left-radius: 20px;"
                       " border-top-right-radius: 20px; }")
            .arg(p.surface.name()));
    auto *layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->addWidget(m_panel);
    connect(m_panel, &CartPanel::checkoutPressed, this, &CartSheet::checkoutPressed);
    window->installEventFilter(this);
    hide();
}

QRect CartSheet::sheetGeometry() const
{
    return m_sheet->geometry();
}

void CartSheet::open()
{
    setGeometry(parentWidget()->rect());
    raise();
    show();
    setFocus();
}

void CartSheet::dismiss()
{
    hide();
    deleteLater();
}

bool CartSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void CartSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CartSheet::mousePressEvent(QMouseEvent *event)
{
    if (!m_sheet->geometry().contains(event->position().toPoint()))
        dismiss();
}

void CartSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void CartSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int height = static_cast<int>(this->height() * kHeightShare);
    m_sheet->setGeometry(0, this->height() - height, width(), height);
}

} // namespace zelvanor::sales
