/*
 * Paints a dashboard section heading from the right edge leftwards: the icon flush right, the bold
 * title kGap to its left, then a one-pixel border-coloured rule from the left edge up to 12 px
 * short of the title. The title font is rebuilt from the widget font wherever it is needed, so the
 * size hint and painting measure the same font.
 */
#include "app/screens/dashboard/dashboard_section_header.h"

#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QFontMetrics>
#include <QPainter>

namespace zelvanor {

namespace {

constexpr int kIcon = 18;
constexpr int kGap = 10;

QFont titleFont(const QFont &base)
{
    return uiFont(base, 16, QFont::Bold);
}

} // namespace

DashboardSectionHeader::DashboardSectionHeader(const QIcon &icon, const QString &title,
                                               QWidget *parent)
    : QWidget(parent), m_icon(icon), m_title(title)
{
    setLayoutDirection(Qt::RightToLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DashboardSectionHeader::sizeHint() const
{
    // The height is the title font's line height plus 8 px; the width of 200 is only a hint, since
    // the horizontal policy expands.
    return {200, QFontMetrics(titleFont(font())).height() + 8};
}

void DashboardSectionHeader::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Right to left: icon at the right edge, then the title, then the rule to the left edge.
    const qreal mid = height() / 2.0;
    const QRectF iconBox(width() - kIcon, mid - kIcon / 2.0, kIcon, kIcon);
    m_icon.paint(&painter, iconBox.toRect());
    const QFont font = titleFont(this->font());
    painter.setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_title);
    // The box is exactly as wide as the title's advance, so its left edge is where the rule has to
    // stop.
    const QRectF textBox(iconBox.left() - kGap - textWidth, 0, textWidth, height());
    painter.setPen(palette.textPrimary);
    // AlignAbsolute keeps AlignRight on the physical right even though the widget's direction is
    // right to left.
    painter.drawText(textBox, Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, m_title);
    const qreal ruleEnd = textBox.left() - 12;
    // When the icon and title fill the width, ruleEnd is zero or negative and no rule is drawn.
    if (ruleEnd > 0) {
        painter.setPen(QPen(palette.border, 1));
        painter.drawLine(QPointF(0, mid), QPointF(ruleEnd, mid));
    }
}

} // namespace zelvanor
