#pragma once

#include "app/widgets/titled_card.h"

#include <QColor>
#include <QList>
#include <QString>

namespace zelvanor {

class AnimatedLineChart;
class PointLabels;

// A titled card around one line chart, with optional labels under the chart, each under its own
// point. Where the card is taller than its content (beside a taller card), the chart keeps to
// the top or to the bottom.
//
//   auto *card = new LineChartCard(icon, QStringLiteral("حركة المبيعات"), {teal, 180, 280});
//   card->draw(sevenDays);                          // the same chart, new values
//   card->draw(buckets, violet, QStringLiteral("month|sales|8")); // a new key: drawn anew
class LineChartCard : public TitledCard
{
    Q_OBJECT
public:
    struct Chart
    {
        QColor color;
        int height = 180;
        int riseDelayMs = 0;
        bool atBottom = false;
    };

    LineChartCard(const QIcon &icon, const QString &title, const Chart &chart,
                  QWidget *parent = nullptr);
    LineChartCard(const QIcon &icon, const QString &title, const Chart &chart, const Look &look,
                  QWidget *parent = nullptr);

    // The same key only changes the values; another key draws a new chart in `color` that plays
    // its drawing again. No values draw as the two values 0, 0.
    void draw(const QList<double> &values);
    void draw(const QList<double> &values, const QColor &color, const QString &key);
    void setPointLabels(QList<QString> labels);
    const QList<QString> &pointLabels() const;

    AnimatedLineChart *chart() const { return m_chart; }

private:
    Chart m_look;
    AnimatedLineChart *m_chart;
    PointLabels *m_labels;
    QString m_key;
};

} // namespace zelvanor
