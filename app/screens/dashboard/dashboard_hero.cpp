/*
 * Paints the dashboard's head by hand: the name in large extra-bold type filled with a horizontal
 * gradient from the accent to the success colour, and the tagline centred under it in the
 * secondary text colour. sizeHint and paintEvent use the same two font helpers and the same 6 px
 * gap, so a change to either font or the gap must reach both.
 */
#include "app/screens/dashboard/dashboard_hero.h"

#include "app/theme/app_theme.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/ui_font.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zelvanor {

namespace {

QFont nameFont(const QFont &base)
{
    return uiFont(base, 36, QFont::ExtraBold);
}

QFont taglineFont(const QFont &base)
{
    return uiFont(base, 14);
}

} // namespace

DashboardHero::DashboardHero(QWidget *parent) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new RiseIn(this, 0, 650);
}

QSize DashboardHero::sizeHint() const
{
    // The height is the name line, the 6 px gap and the tagline line. The 300 px width is only a
    // hint, since the width policy is Expanding.
    return {300, QFontMetrics(nameFont(font())).height() + 6 +
                     QFontMetrics(taglineFont(font())).height()};
}

void DashboardHero::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont big = nameFont(font());
    const QFontMetrics bigMetrics(big);
    const int nameWidth = bigMetrics.horizontalAdvance(name());
    // Centres the name by its measured advance: for a 1000 px widget and a 400 px name, left is
    // 300.
    const qreal left = (width() - nameWidth) / 2.0;
    // The name as a path, so the gradient fills the glyphs themselves.
    QPainterPath path;
    path.addText(QPointF(left, bigMetrics.ascent()), big, name());
    // The gradient runs from the name's right edge to its left edge, so in right-to-left reading
    // the accent colour is where the name begins.
    QLinearGradient gradient(QPointF(left + nameWidth, 0), QPointF(left, 0));
    gradient.setColorAt(0, palette.accent);
    gradient.setColorAt(1, palette.success);
    painter.fillPath(path, gradient);

    painter.setFont(taglineFont(font()));
    painter.setPen(palette.textSecondary);
    // The tagline's box starts below the name line and the 6 px gap that sizeHint counts.
    const QRectF line(0, bigMetrics.height() + 6, width(), QFontMetrics(painter.font()).height());
    painter.drawText(line, Qt::AlignCenter, tagline());
}

} // namespace zelvanor
