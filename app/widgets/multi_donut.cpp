/*
 * Turns a list of values into shares of a ring, lays those shares out as clockwise arcs scaled by
 * an animation's progress, and paints them. The constructor starts a 700 ms eased animation, and
 * each value change triggers a repaint. paintEvent asks progress() for the arcs, and progress()
 * reports 1 once the animation has stopped, so a setValues call after that draws the final ring at
 * once. When no fraction is above zero, the plan asks for one faint full ring instead of arcs.
 */
#include "app/widgets/multi_donut.h"

#include "app/widgets/easing_curves.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace zelvanor {

QList<double> donutFractions(const QList<double> &values)
{
    // A sum that is zero or negative gives every fraction 0 instead of dividing by it: {1, 3}
    // gives {0.25, 0.75}, while {0, 0} gives {0, 0}.
    double sum = 0;
    for (double v : values)
        sum += v;
    QList<double> fractions;
    fractions.reserve(values.size());
    for (double v : values)
        fractions.append(sum > 0 ? v / sum : 0.0);
    return fractions;
}

DonutPlan donutPlan(const QList<double> &fractions, qreal p)
{
    DonutPlan plan;
    // An empty list also has no fraction above 0, so it gets the faint ring too.
    if (std::none_of(fractions.cbegin(), fractions.cend(), [](double f) { return f > 0; })) {
        plan.faintRing = true;
        return plan;
    }
    qreal angle = -90;
    for (qsizetype i = 0; i < fractions.size(); ++i) {
        const qreal sweep = fractions[i] * 360 * p;
        // A zero share adds no arc, but the arc keeps its original index, so colour lookup still
        // lines up with the values.
        if (sweep > 0)
            plan.arcs.append({angle, sweep, int(i)});
        // Example: fractions {0.25, 0.75} at p = 0.5 give arc 0 at -90 with sweep 45, and arc 1 at
        // 0 with sweep 135.
        angle += fractions[i] * 360; // the full share, whatever p is
    }
    return plan;
}

MultiDonut::MultiDonut(QList<double> values, QList<QColor> colors, QWidget *parent)
    : QWidget(parent), m_fractions(donutFractions(values)), m_colors(std::move(colors)),
      m_animation(new QVariantAnimation(this))
{
    setFixedSize(kSide, kSide);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(700);
    m_animation->setEasingCurve(easeOutCubicCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_animation->start();
}

void MultiDonut::setValues(QList<double> values, QList<QColor> colors)
{
    m_fractions = donutFractions(values);
    m_colors = std::move(colors);
    update();
}

qreal MultiDonut::progress() const
{
    // After the run ends the state is Stopped, so later paints show the full ring.
    if (m_animation->state() == QAbstractAnimation::Stopped)
        return 1;
    return m_animation->currentValue().toReal();
}

void MultiDonut::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    // The 6 px inset keeps the 11 px stroke inside the widget, since the stroke is centred on the
    // path and extends 5.5 px to each side.
    const qreal radius = side / 2 - 6;
    const QPointF centre = QRectF(rect()).center();
    const QRectF ring(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    const DonutPlan plan = donutPlan(m_fractions, progress());
    if (plan.faintRing) {
        // The faint ring takes the last colour at 15 % of its alpha; with no colours it is fully
        // transparent.
        QColor faint = m_colors.isEmpty() ? QColor(Qt::transparent) : m_colors.last();
        faint.setAlphaF(faint.alphaF() * 0.15);
        painter.setPen(QPen(faint, kStroke));
        painter.drawEllipse(ring);
        return;
    }
    for (const DonutArc &arc : plan.arcs) {
        // A segment whose index lies past the colour list, or whose colour is invalid, is skipped.
        const QColor colour = arc.index < m_colors.size() ? m_colors[arc.index] : QColor();
        if (!colour.isValid())
            continue;
        painter.setPen(QPen(colour, kStroke, Qt::SolidLine, Qt::FlatCap));
        // Qt counts angles counter-clockwise in 1/16 degree.
        painter.drawArc(ring, qRound(-arc.startDeg * 16), qRound(-arc.sweepDeg * 16));
    }
}

} // namespace zelvanor
