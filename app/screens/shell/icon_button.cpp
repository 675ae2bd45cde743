/*
 * Paints a square rounded button with a centred shell icon and, when the count is positive, a
 * count badge. Hovering only changes the fill and icon colours. The setters store the new value
 * and schedule a repaint. The enter and leave handlers flip the hover flag before passing the
 * event to the base class.
 */
#include "app/screens/shell/icon_button.h"

#include "app/screens/shell/count_badge.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"

#include <QPainter>

namespace zelvanor {

IconButton::IconButton(const QString &iconName, int side, QWidget *parent)
    : QAbstractButton(parent), m_iconName(iconName), m_side(side)
{
    setCursor(Qt::PointingHandCursor);
    // NoFocus keeps the button out of keyboard focus, so clicking it leaves focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(side, side);
}

void IconButton::setIconName(const QString &name)
{
    m_iconName = name;
    update();
}

void IconButton::setBadgeCount(int count)
{
    // An unchanged count returns early and skips the repaint.
    if (count == m_badgeCount)
        return;
    m_badgeCount = count;
    update();
}

QSize IconButton::sizeHint() const
{
    return {m_side, m_side};
}

void IconButton::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it is not half clipped at
    // the widget edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(m_hovered ? palette.surfaceHigh : palette.surface);
    painter.drawRoundedRect(box, 10, 10);
    // The icon takes half the side: a 40-pixel button gets a 20-pixel icon box at (10, 10), and a
    // badge at (11, 11).
    const qreal iconSide = m_side * 0.5;
    const QRectF iconBox(box.center().x() - iconSide / 2, box.center().y() - iconSide / 2,
                         iconSide, iconSide);
    paintShellIcon(painter, m_iconName, iconBox,
                   m_hovered ? palette.textPrimary : palette.textSecondary);
    // The badge sits on the icon's top-left corner so it stays inside the button.
    if (m_badgeCount > 0)
        paintCountBadge(painter, iconBox.topLeft() + QPointF(1, 1), m_badgeCount, palette);
}

void IconButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace zelvanor
