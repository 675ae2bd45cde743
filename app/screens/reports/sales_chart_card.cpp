#include "app/screens/reports/sales_chart_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/animated_line_chart.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor::reports {

// The bucket labels spread from the left edge to the right, each under its chart point.
class BucketLabels : public QWidget
{
public:
    using QWidget::QWidget;

    void setLabels(QList<QString> labels)
    {
        m_labels = std::move(labels);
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
            const qreal x = n > 1 ? qreal(width()) * qreal(i) / qreal(n - 1) : 0;
            const qreal w = metrics.horizontalAdvance(m_labels[i]);
            // Centred under the point, kept inside the card at both ends.
            const qreal left = qBound(0.0, x - w / 2, qreal(width()) - w);
            p.drawText(QRectF(left, 0, w + 1, height()),
                       Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, m_labels[i]);
        }
    }

private:
    QList<QString> m_labels;
};

namespace {

QPushButton *toggleButton(const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(uiFont(button->font(), 12.5, QFont::Bold));
    button->setMinimumHeight(32);
    return button;
}

} // namespace

SalesChartCard::SalesChartCard(std::function<void(bool)> onToggle, QWidget *parent)
    : ReportCard(100, parent), m_onToggle(std::move(onToggle))
{
    QWidget *title = addTitle(QStringLiteral("حركة المبيعات"));
    auto *toggle = new QWidget(title);
    auto *buttons = new QHBoxLayout(toggle);
    buttons->setContentsMargins(3, 3, 3, 3);
    buttons->setSpacing(2);
    m_revenue = toggleButton(QStringLiteral("المبيعات"), toggle);
    m_profit = toggleButton(QStringLiteral("الأرباح"), toggle);
    buttons->addWidget(m_revenue);
    buttons->addWidget(m_profit);
    toggle->setObjectName(QStringLiteral("chartToggle"));
    toggle->setStyleSheet(QStringLiteral("#chartToggle { background: %1; border-radius: 10px; }")
                              .arg(styleSheetColour(AppTheme::of(this).surfaceHigh)));
    title->layout()->addWidget(toggle);
    connect(m_revenue, &QPushButton::clicked, this, [this] { m_onToggle(false); });
    connect(m_profit, &QPushButton::clicked, this, [this] { m_onToggle(true); });

    m_labels = new BucketLabels(this);
    column()->addWidget(m_labels);
    column()->addStretch(1);
}

const QList<QString> &SalesChartCard::labels() const
{
    return m_labels->labels();
}

void SalesChartCard::styleToggle(bool showsProfit)
{
    const AppPalette &p = AppTheme::of(this);
    const QString on = QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                      "border-radius: 8px; padding: 0 14px; }")
                           .arg(styleSheetColour(p.accent), styleSheetColour(p.onAccent));
    const QString off = QStringLiteral("QPushButton { background: transparent; color: %1; "
                                       "border: none; border-radius: 8px; padding: 0 14px; }")
                            .arg(styleSheetColour(p.textSecondary));
    m_revenue->setStyleSheet(showsProfit ? off : on);
    m_profit->setStyleSheet(showsProfit ? on : off);
}

void SalesChartCard::show(const QList<double> &values, const QList<QString> &labels,
                          bool showsProfit, const QString &key)
{
    styleToggle(showsProfit);
    const QList<double> drawn = values.isEmpty() ? QList<double>{0, 0} : values;
    if (!m_chart || key != m_key) {
        const AppPalette &p = AppTheme::of(this);
        auto *chart = new AnimatedLineChart(drawn, showsProfit ? p.success : p.accent, 210, this);
        if (m_chart) {
            column()->replaceWidget(m_chart, chart);
            m_chart->deleteLater();
        } else {
            column()->insertWidget(1, chart);
        }
        m_chart = chart;
        m_key = key;
    } else {
        m_chart->setValues(drawn);
    }
    m_labels->setLabels(labels);
}

} // namespace zelvanor::reports
