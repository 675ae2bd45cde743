/*
 * Counts a number up from zero. CountUpAnimation runs an eased progress from 0 to 1 once and
 * reports each step through changed(); current() scales the value by that progress. CountUp wraps
 * it as a widget that formats the count, sizes itself for the final value and relays out and
 * repaints on every change. The animation starts in the constructor, so the count runs from
 * creation, not from when the widget is first shown.
 */
#include "app/widgets/count_up.h"

#include "app/widgets/easing_curves.h"
#include "app/widgets/number_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

namespace zelvanor {

CountUpAnimation::CountUpAnimation(double value, int durationMs, QObject *parent)
    : QObject(parent), m_value(value), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(easeOutCubicCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this, &CountUpAnimation::changed);
    // The finish also signals, so the last repaint shows the exact value, with progress taken as
    // 1.
    connect(m_animation, &QVariantAnimation::finished, this, &CountUpAnimation::changed);
    m_animation->start();
}

void CountUpAnimation::setValue(double value)
{
    // An equal value emits nothing, so no relayout or repaint follows.
    if (value == m_value)
        return;
    m_value = value;
    emit changed();
}

qint64 CountUpAnimation::shownAt(double value, qreal easedProgress)
{
    // A value of 10 at progress 0.25 gives 2.5, shown as 3.
    return roundHalfAwayFromZero(value * easedProgress);
}

qint64 CountUpAnimation::current() const
{
    // Once the animation has stopped, progress is exactly 1, so the count lands on the value
    // itself.
    const qreal progress = finished() ? 1.0 : m_animation->currentValue().toReal();
    return shownAt(m_value, progress);
}

bool CountUpAnimation::finished() const
{
    return m_animation->state() == QAbstractAnimation::Stopped;
}

CountUp::CountUp(double value, NumberFormat format, const QFont &font, const QColor &color,
                 QWidget *parent, int durationMs)
    : QWidget(parent), m_format(std::move(format)), m_color(color),
      m_count(new CountUpAnimation(value, durationMs, this))
{
    setFont(font);
    // The geometry is updated too, because the formatted text may change width as the number
    // grows.
    connect(m_count, &CountUpAnimation::changed, this, [this] {
        updateGeometry();
        update();
    });
}

QString CountUp::text() const
{
    return m_format ? m_format(m_count->current()) : QString::number(m_count->current());
}

QSize CountUp::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The size comes from the final value, so the widget has its full width from the first frame
    // while the count rises.
    const QString widest = m_format ? m_format(roundHalfAwayFromZero(m_count->value()))
                                    : QString::number(m_count->value());
    // Two spare pixels of width beyond the text's advance.
    return {metrics.horizontalAdvance(widest) + 2, metrics.height()};
}

void CountUp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setFont(font());
    // The number sits at the leading edge: the right in the application's direction.
    const Qt::Alignment side = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute keeps AlignRight on the right edge in right-to-left direction; the side itself
    // follows the widget's direction.
    painter.drawText(rect(), int(Qt::AlignAbsolute | side | Qt::AlignVCenter), text());
}

} // namespace zelvanor
