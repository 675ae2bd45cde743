/*
 * Builds a titled card holding one AnimatedLineChart and a strip of labels spaced under its
 * points. draw() either passes new values to the current chart or, when the key or colour changes,
 * swaps in a fresh chart at the same place in the card's body. m_look keeps the colour last drawn,
 * so draw(values) without a key reuses it.
 */
#include "app/widgets/line_chart_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/animated_line_chart.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QPainter>

namespace zelvanor {

// The labels spread from the left edge to the right, each under its chart point.
class PointLabels : public QWidget
{
public:
    using QWidget::QWidget;

    void setLabels(QList<QString> labels)
    {
        m_labels = std::move(labels);
        setVisible(!m_labels.isEmpty());
        update();
    }
    const QList<QString> &labels() const { return m_labels; }
    QSize sizeHint() const override { return {100, fontMetrics().height() + 6}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(AppTheme::of(this).textSecondary);
        p.setFont(uiFont(font(), 11));
        const qsizetype n = m_labels.size();
        const QFontMetricsF metrics(p.font());
        for (qsizetype i = 0; i < n; ++i) {
            // Labels spread evenly over the full width: with width 300 and 4 labels, x is 0, 100,
            // 200 and 300; a single label sits at 0.
            const qreal x = n > 1 ? qreal(width()) * qreal(i) / qreal(n - 1) : 0;
            const qreal w = metrics.horizontalAdvance(m_labels[i]);
            // Centred under the point, kept inside the card at both ends.
            const qreal left = qBound(0.0, x - w / 2, qreal(width()) - w);
            // AlignAbsolute keeps AlignLeft on the left even in a right-to-left layout, so the
            // text starts at the clamped x. For example, at width 300 a last label 40 wide gives
            // 280, which is clamped to 260.
            p.drawText(QRectF(left, 0, w + 1, height()),
                       Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, m_labels[i]);
        }
    }

private:
    QList<QString> m_labels;
};

LineChartCard::LineChartCard(const QIcon &icon, const QString &title, const Chart &chart,
                             QWidget *parent)
    : LineChartCard(icon, title, chart, Look{}, parent)
{
}

LineChartCard::LineChartCard(const QIcon &icon, const QString &title, const Chart &chart,
                             const Look &look, QWidget *parent)
    : TitledCard(icon, title, {}, look, parent), m_look(chart),
      m_chart(new AnimatedLineChart({0, 0}, chart.color, chart.height)), m_labels(new PointLabels)
{
    m_labels->hide();
    // A stretch before the chart pushes the chart and labels to the card's bottom; a stretch after
    // them keeps them at the top.
    if (chart.atBottom)
        body()->addStretch(1);
    body()->addWidget(m_chart);
    body()->addWidget(m_labels);
    if (!chart.atBottom)
        body()->addStretch(1);
    new RiseIn(this, chart.riseDelayMs, 400);
}

void LineChartCard::draw(const QList<double> &values)
{
    draw(values, m_look.color, m_key);
}

void LineChartCard::draw(const QList<double> &values, const QColor &color, const QString &key)
{
    const QList<double> drawn = values.isEmpty() ? QList<double>{0, 0} : values;
    // With the same key and colour, the existing chart only gets the values, and only when they
    // differ from what it holds.
    if (key == m_key && color == m_look.color) {
        if (drawn != m_chart->values())
            m_chart->setValues(drawn);
        return;
    }
    auto *chart = new AnimatedLineChart(drawn, color, m_look.height);
    // replaceWidget keeps the layout position; the old chart is hidden at once and deleted once
    // control returns to the event loop.
    body()->replaceWidget(m_chart, chart);
    m_chart->hide();
    m_chart->deleteLater();
    m_chart = chart;
    m_key = key;
    m_look.color = color;
}

void LineChartCard::setPointLabels(QList<QString> labels)
{
    m_labels->setLabels(std::move(labels));
}

const QList<QString> &LineChartCard::pointLabels() const
{
    return m_labels->labels();
}

} // namespace zelvanor
