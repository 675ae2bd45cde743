/*
 * Draws a line chart that animates from left to right. A few free functions hold the geometry:
 * values become points scaled to the widget, the polyline is cut to a fraction of its length, that
 * cut line is closed down to the bottom edge for the fill, and the count of revealed dots follows
 * the same fraction. AnimatedLineChart feeds all of them one eased progress value, read from a
 * QVariantAnimation that starts 60 ms after construction. Each animation step triggers a repaint,
 * and every paint recomputes the geometry from the current size and values.
 */
#include "app/widgets/animated_line_chart.h"

#include "app/widgets/easing_curves.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zelvanor {

QList<QPointF> lineChartPoints(const QList<double> &values, qreal width, qreal height)
{
    // Empty input yields no points, and paintEvent then draws nothing.
    const qsizetype n = values.size();
    if (n == 0)
        return {};
    // Only the largest value sets the scale, and the 1.15 factor leaves headroom. Example: values
    // {0, 5, 10}, width 200, height 115 scale by 11.5 and give (0, 115), (100, 65) and (200, 15),
    // so the top value sits 15 px below the top edge.
    const double max = *std::max_element(values.cbegin(), values.cend());
    const auto yOf = [&](double v) {
        // Nothing to scale against: lie on the bottom edge rather than divide by zero.
        return max > 0 ? height - v / (max * 1.15) * height : height;
    };
    // A single value would divide by n - 1 = 0, so it becomes a two-point horizontal line across
    // the full width.
    if (n == 1)
        return {QPointF(0, yOf(values[0])), QPointF(width, yOf(values[0]))};
    QList<QPointF> points;
    points.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        points.append(QPointF(width / qreal(n - 1) * qreal(i), yOf(values[i])));
    return points;
}

QPainterPath lineChartDrawnPath(const QList<QPointF> &points, qreal p)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    // The length is summed segment by segment, so progress is measured along the line rather than
    // along x.
    qreal total = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    // Example: segments of length 30 and 40 with p = 0.5 give left = 35. The first segment is
    // drawn whole, leaving 5, and the second ends 5 / 40 = 0.125 of its way along. Because p is
    // clamped, values outside 0..1 draw nothing or the whole line.
    qreal left = qBound(0.0, p, 1.0) * total;
    // The loop stops once the budget is spent, so p = 0 leaves the path at its starting point
    // only.
    for (qsizetype i = 1; i < points.size() && left > 0; ++i) {
        const QLineF segment(points[i - 1], points[i]);
        const qreal length = segment.length();
        if (length <= left) {
            path.lineTo(points[i]);
            left -= length;
        } else {
            path.lineTo(segment.pointAt(left / length));
            left = 0;
        }
    }
    return path;
}

QPainterPath lineChartArea(const QList<QPointF> &points, qreal p, qreal height)
{
    QPainterPath area = lineChartDrawnPath(points, p);
    if (points.isEmpty())
        return area;
    const qreal x0 = points.first().x();
    // The bottom-right corner slides from x0 to the last point's x as p goes from 0 to 1, so the
    // filled area widens with the line; p is used unclamped here.
    area.lineTo(points.last().x() * p + x0 * (1 - p), height);
    area.lineTo(x0, height);
    area.closeSubpath();
    return area;
}

int lineChartVisibleDots(qsizetype n, qreal p)
{
    int shown = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Point i appears once progress passes the middle of its 1/n slice. Example: n = 4 gives
        // thresholds 0.125, 0.375, 0.625 and 0.875, so p = 0.5 shows 2 dots; n = 0 shows none.
        if (p >= (qreal(i) + 0.5) / qreal(n))
            ++shown;
    }
    return shown;
}

AnimatedLineChart::AnimatedLineChart(QList<double> values, QColor color, int height,
                                     QWidget *parent)
    : QWidget(parent), m_values(std::move(values)), m_color(color), m_height(height),
      m_animation(new QVariantAnimation(this))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1100);
    m_animation->setEasingCurve(easeOutCubicCurve());
    // qOverload picks the no-argument update(), so every animation step schedules a repaint with
    // the new value.
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The timer belongs to the chart: a chart removed before it fires never starts.
    QTimer::singleShot(60, this, [this] {
        // Until this runs, progress() reports 0, which draws a transparent fill, an empty line and
        // no dots.
        m_started = true;
        m_animation->start();
    });
}

void AnimatedLineChart::setValues(QList<double> values)
{
    // New values are drawn at the current progress; the animation is not restarted.
    m_values = std::move(values);
    update();
}

qreal AnimatedLineChart::progress() const
{
    if (!m_started)
        return 0;
    // Stopped after having started means the animation has finished, so the full chart is drawn.
    if (m_animation->state() == QAbstractAnimation::Stopped)
        return 1;
    // The current value already has the ease-out curve applied.
    return m_animation->currentValue().toReal();
}

QSize AnimatedLineChart::sizeHint() const
{
    return {300, m_height};
}

void AnimatedLineChart::paintEvent(QPaintEvent *)
{
    // Points are rebuilt from the current size on every paint, so a resize needs no extra
    // bookkeeping.
    const QList<QPointF> points = lineChartPoints(m_values, width(), height());
    if (points.isEmpty())
        return;
    const qreal p = progress();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient fill(0, 0, 0, height());
    QColor top = m_color;
    // The top alpha rises with p up to 0.35, fading the area in as the line draws; the gradient
    // ends fully transparent at the bottom edge.
    top.setAlphaF(0.35 * p);
    QColor bottom = m_color;
    bottom.setAlphaF(0);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(lineChartArea(points, p, height()));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(lineChartDrawnPath(points, p));

    // One dot per value (a single value has one, though its line spans the width).
    const qsizetype n = m_values.size();
    const int dots = lineChartVisibleDots(n, p);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    for (int i = 0; i < dots; ++i)
        painter.drawEllipse(points[n == 1 ? 0 : i], 4, 4);
}

} // namespace zelvanor
