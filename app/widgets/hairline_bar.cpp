/*
 * Paints a one-pixel line in the theme's border colour along the top or bottom edge of an
 * otherwise see-through widget.
 */
#include "app/widgets/hairline_bar.h"

#include "app/theme/app_theme.h"

#include <QPainter>

namespace zelvanor {

HairlineBar::HairlineBar(Edge edge, QWidget *parent) : QWidget(parent), m_edge(edge) {}

void HairlineBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The bottom line sits on the last row, height() - 1.
    const int y = m_edge == Edge::top ? 0 : height() - 1;
    painter.fillRect(QRect(0, y, width(), 1), AppTheme::of(this).border);
}

} // namespace zelvanor
