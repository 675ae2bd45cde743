/*
 * A single line of text that is elided to the widget's current width and drawn from the start
 * side. sizeHint asks for the full text width while minimumSizeHint asks for none, so layouts may
 * shrink it. shownText then yields the cut text that paintEvent draws.
 */
#include "app/widgets/elided_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace zelvanor {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QWidget(parent), m_text(text), m_color(palette().color(QPalette::WindowText))
{
    // A fixed vertical policy keeps the height at the single line from sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElidedLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QString ElidedLabel::shownText() const
{
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setFont(font());
    // From the start side: the right edge in a right-to-left widget.
    const Qt::Alignment side = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignAbsolute | side, shownText());
}

} // namespace zelvanor
