#include "app/screens/shell/background_glow.h"

#include "app/theme/app_theme.h"
#include "app/widgets/easing_curves.h"

#include <QPainter>
#include <QRadialGradient>

namespace zelvanor {

namespace {

// A glow centred at (x, y) in box units (-1 to 1 across each side), its radius a fraction
// of the shorter side.
void paintGlow(QPainter &painter, const QRectF &box, qreal x, qreal y, qreal radius,
               const QColor &color)
{
    const QPointF centre(box.center().x() + x * box.width() / 2,
                         box.center().y() + y * box.height() / 2);
    const qreal r = radius * std::min(box.width(), box.height());
    QRadialGradient gradient(centre, r);
    gradient.setColorAt(0, color);
    QColor clear = color;
    clear.setAlpha(0);
    gradient.setColorAt(1, clear);
    painter.fillRect(box, gradient);
}

} // namespace

BackgroundGlow::BackgroundGlow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_glow.setStartValue(0.0);
    m_glow.setEndValue(1.0);
    m_glow.setDuration(20000);
    m_glow.setLoopCount(-1);
    m_glow.setEasingCurve(forthAndBackCurve());
    connect(&m_glow, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void BackgroundGlow::showEvent(QShowEvent *)
{
    if (m_glow.state() == QAbstractAnimation::Paused)
        m_glow.resume();
    else if (m_glow.state() == QAbstractAnimation::Stopped)
        m_glow.start();
}

void BackgroundGlow::hideEvent(QHideEvent *)
{
    m_glow.pause();
}

void BackgroundGlow::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    const qreal t = m_glow.currentValue().isValid() ? m_glow.currentValue().toDouble() : 0;
    QPainter painter(this);
    painter.fillRect(rect(), palette.background);
    const QRectF box = rect();
    paintGlow(painter, box, -0.9 + 0.12 * t, -1 + 0.08 * t, 1.2 + 0.1 * t, palette.glowViolet);
    paintGlow(painter, box, 1 - 0.1 * t, -0.6 + 0.1 * t, 1.3 - 0.08 * t, palette.glowTeal);
}

} // namespace zelvanor
