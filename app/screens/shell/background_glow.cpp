/*
 * Paints the shell's animated backdrop: a background fill with two radial glows whose positions
 * and sizes follow phase(). A coarse one-second timer calls step, which redraws an offscreen image
 * only while the window is exposed and not minimised, then asks for a repaint. paintEvent copies
 * just the needed region from that image. The clock counts shown time only: hideEvent adds the
 * elapsed time to m_shownMs and showEvent restarts the clock, so the drift resumes where it
 * stopped.
 */
#include "app/screens/shell/background_glow.h"

#include "app/theme/app_theme.h"
#include "app/widgets/easing_curves.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QWindow>

namespace zelvanor {

namespace {

// A glow centred at (x, y) in box units (-1 to 1 across each side), its radius a fraction
// of the shorter side.
void paintGlow(QPainter &painter, const QRectF &box, qreal x, qreal y, qreal radius,
               const QColor &color)
{
    // x and y run from -1 at the left or top edge to 1 at the right or bottom edge. For example, x
    // = -0.9 on a box 1000 wide gives a centre at 50.
    const QPointF centre(box.center().x() + x * box.width() / 2,
                         box.center().y() + y * box.height() / 2);
    // For example, a radius of 1.2 on an 800 × 600 box gives 720 pixels.
    const qreal r = radius * std::min(box.width(), box.height());
    QRadialGradient gradient(centre, r);
    gradient.setColorAt(0, color);
    QColor clear = color;
    clear.setAlpha(0);
    gradient.setColorAt(1, clear);
    // Fills the whole box; the colour fades to fully transparent at radius r.
    painter.fillRect(box, gradient);
}

} // namespace

BackgroundGlow::BackgroundGlow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_step.setInterval(kStepMs);
    m_step.setTimerType(Qt::CoarseTimer);
    connect(&m_step, &QTimer::timeout, this, &BackgroundGlow::step);
}

qreal BackgroundGlow::phase() const
{
    // The curve is built once and shared by every call.
    static const QEasingCurve curve = forthAndBackCurve();
    const qint64 ms = m_shownMs + (m_clock.isValid() ? m_clock.elapsed() : 0);
    // Time wraps every 20000 ms. For example, 25000 ms gives progress 0.25, which the curve then
    // eases.
    return curve.valueForProgress(qreal(ms % kCycleMs) / kCycleMs);
}

void BackgroundGlow::showEvent(QShowEvent *)
{
    if (!m_clock.isValid())
        m_clock.start();
    m_step.start();
}

void BackgroundGlow::hideEvent(QHideEvent *)
{
    m_step.stop();
    if (m_clock.isValid()) {
        m_shownMs += m_clock.elapsed();
        m_clock.invalidate();
    }
}

void BackgroundGlow::resizeEvent(QResizeEvent *)
{
    // Clearing the image makes the next paintEvent draw it again before copying.
    m_picture = QImage(); // drawn again at the new size
}

bool BackgroundGlow::onScreen() const
{
    const QWindow *handle = window()->windowHandle();
    return isVisible() && handle && handle->isExposed() &&
           !(window()->windowState() & Qt::WindowMinimized);
}

void BackgroundGlow::step()
{
    if (!onScreen())
        return; // a minimised or covered window shows nothing new
    drawPicture();
    update();
}

void BackgroundGlow::drawPicture()
{
    const AppPalette &palette = AppTheme::of(this);
    const qreal ratio = devicePixelRatioF();
    const qreal t = phase();
    // Reallocates only when the pixel size changes. For example, 800 × 600 at ratio 2 needs 1600 ×
    // 1200.
    if (m_picture.size() != size() * ratio)
        m_picture = QImage(size() * ratio, QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(ratio);
    QPainter painter(&m_picture);
    const QRectF box = rect();
    painter.fillRect(box, palette.background);
    paintGlow(painter, box, -0.9 + 0.12 * t, -1 + 0.08 * t, 1.2 + 0.1 * t, palette.glowViolet);
    paintGlow(painter, box, 1 - 0.1 * t, -0.6 + 0.1 * t, 1.3 - 0.08 * t, palette.glowTeal);
    ++m_pictures;
}

void BackgroundGlow::paintEvent(QPaintEvent *event)
{
    // A repaint for the content above (a hover, a caret) copies the step's picture.
    if (m_picture.isNull())
        drawPicture();
    QPainter painter(this);
    // The source rectangle is in device pixels, hence the scaling by the ratio.
    painter.drawImage(event->rect(), m_picture,
                      QRectF(QPointF(event->rect().topLeft()) * devicePixelRatioF(),
                             QSizeF(event->rect().size()) * devicePixelRatioF()));
}

} // namespace zelvanor
