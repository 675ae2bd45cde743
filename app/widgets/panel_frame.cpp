#include "app/widgets/panel_frame.h"

#include <QPainter>

namespace zelvanor {

PanelFrame::PanelFrame(QColor fill, QColor border, qreal radius, QWidget *parent)
    : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_radius(radius)
{
}

void PanelFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(m_fill);
    if (!m_border.alpha()) {
        // Without a border the fill takes the whole widget: a one-pixel rule stays visible.
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        return;
    }
    painter.setPen(QPen(m_border, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

} // namespace zelvanor
