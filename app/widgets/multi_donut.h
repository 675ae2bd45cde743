#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QVariantAnimation;

namespace zelvanor {

// The donut's geometry. Angles in degrees, clockwise, from three o'clock (-90 is twelve).
struct DonutArc
{
    qreal startDeg;
    qreal sweepDeg;
    int index; // which value and colour
};
struct DonutPlan
{
    bool faintRing = false; // no fraction above 0: one full ring in the last colour at 15 %
    QList<DonutArc> arcs;
};
// Each value over the sum; all 0 when the sum is not above 0.
QList<double> donutFractions(const QList<double> &values);
// At progress p each segment grows from its own final start; they meet at p = 1.
DonutPlan donutPlan(const QList<double> &fractions, qreal p);

// A 96 x 96 ring of coloured shares that grows in once (700 ms, ease-out cubic).
//
//   auto *donut = new MultiDonut({cash, card, credit}, {p.success, p.accent, p.danger});
//   donut->setValues(newValues, colours); // drawn at once
class MultiDonut : public QWidget
{
    Q_OBJECT
public:
    MultiDonut(QList<double> values, QList<QColor> colors, QWidget *parent = nullptr);

    void setValues(QList<double> values, QList<QColor> colors);
    qreal progress() const;
    const QList<double> &fractions() const { return m_fractions; }

    static constexpr int kSide = 96;
    static constexpr qreal kStroke = 11;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_fractions;
    QList<QColor> m_colors;
    QVariantAnimation *m_animation;
};

} // namespace zelvanor
