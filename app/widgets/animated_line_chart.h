#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

class QVariantAnimation;

namespace zelvanor {

// The line chart's geometry, for a painted area `width` x `height`.
// Point i: x = width / (n - 1) x i, y = height - v_i / (max x 1.15) x height. With a single
// value, or a largest value of 0 or less, the chart is a flat line (at the value's height, or
// on the bottom edge).
QList<QPointF> lineChartPoints(const QList<double> &values, qreal width, qreal height);
// The first p x (its length) of the polyline through the points.
QPainterPath lineChartDrawnPath(const QList<QPointF> &points, qreal p);
// The drawn part, down to (x_last p + x_0 (1 - p), height), back to (x_0, height), closed.
QPainterPath lineChartArea(const QList<QPointF> &points, qreal p, qreal height);
// How many dots show at progress p: point i shows once p >= (i + 0.5) / n.
int lineChartVisibleDots(qsizetype n, qreal p);

// A line chart drawn point by point: 60 ms after it is created the line runs from left to
// right over 1100 ms (ease-out cubic), the area under it fills, the dots appear as the line
// reaches them. No axes or labels: the screens put theirs under it.
//
//   auto *chart = new AnimatedLineChart(dailyTotals, palette.accent, 180);
//   chart->setValues(newTotals); // drawn at once, no new animation
class AnimatedLineChart : public QWidget
{
    Q_OBJECT
public:
    AnimatedLineChart(QList<double> values, QColor color, int height, QWidget *parent = nullptr);

    void setValues(QList<double> values);
    const QList<double> &values() const { return m_values; }
    // The eased progress p handed to the painting.
    qreal progress() const;
    bool started() const { return m_started; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_values;
    QColor m_color;
    int m_height;
    bool m_started = false;
    QVariantAnimation *m_animation;
};

} // namespace zelvanor
