/*
 * Draws a spinning arc that grows and shrinks while it turns. A looping animation runs from 0 to 1
 * every 1.4 s and repaints the widget at each step; showEvent starts it and hideEvent stops it, so
 * it runs only while the widget is shown. The colour is read at paint time: its own colour when
 * one is set, the theme's accent otherwise.
 */
#include "app/widgets/circular_progress.h"

#include "app/theme/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace zelvanor {

CircularProgress::CircularProgress(QWidget *parent, int diameter, qreal strokeWidth)
    : QWidget(parent), m_diameter(diameter), m_strokeWidth(strokeWidth),
      m_spin(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(1400);
    // A loop count of -1 repeats until stopped.
    m_spin->setLoopCount(-1);
    // qOverload picks update() with no arguments from its overloads.
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QColor CircularProgress::color() const
{
    return m_color.isValid() ? m_color : AppTheme::of(this).accent;
}

void CircularProgress::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CircularProgress::showEvent(QShowEvent *)
{
    m_spin->start();
}

void CircularProgress::hideEvent(QHideEvent *)
{
    m_spin->stop();
}

void CircularProgress::paintEvent(QPaintEvent *)
{
    const qreal t = m_spin->currentValue().toReal();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), m_strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Half the stroke plus a pixel keeps the round-capped pen inside the widget: with diameter 18
    // and stroke 2 the inset is 2, leaving a 14 by 14 box.
    const qreal inset = m_strokeWidth / 2 + 1;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The arc grows and shrinks while it turns, as a Material indicator does.
    const qreal sweep = 40 + 230 * (t < 0.5 ? t * 2 : (1 - t) * 2);
    // Two full turns per loop; negative angles turn clockwise in Qt.
    const qreal start = -t * 720;
    // Qt takes arc angles in sixteenths of a degree, and a negative span is drawn clockwise from
    // the start.
    painter.drawArc(box, int(start * 16), int(-sweep * 16));
}

} // namespace zelvanor
