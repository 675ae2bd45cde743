#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zelvanor {

using NumberFormat = std::function<QString(qint64)>;

// A number counting up from 0 once, over 900 ms with an ease-out cubic curve, from the moment
// it is created. A value set after the count has ended shows at once.
class CountUpAnimation : public QObject
{
    Q_OBJECT
public:
    explicit CountUpAnimation(double value, int durationMs = 900, QObject *parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    // round(value x eased progress), halves away from zero.
    qint64 current() const;
    bool finished() const;

    static qint64 shownAt(double value, qreal easedProgress);

signals:
    void changed();

private:
    double m_value;
    QVariantAnimation *m_animation;
};

// The counting number as a widget of its own, in a given font and colour.
//
//   auto *total = new CountUp(1234567, [](qint64 n) { return formatThousands(n); },
//                             uiFont(font(), 26, QFont::Black), palette.textPrimary);
class CountUp : public QWidget
{
    Q_OBJECT
public:
    CountUp(double value, NumberFormat format, const QFont &font, const QColor &color,
            QWidget *parent = nullptr, int durationMs = 900);

    void setValue(double value) { m_count->setValue(value); }
    QString text() const;
    CountUpAnimation *animation() const { return m_count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NumberFormat m_format;
    QColor m_color;
    CountUpAnimation *m_count;
};

} // namespace zelvanor
