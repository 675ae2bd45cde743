/*
 * Wraps a stacked widget in an opacity effect and drives it with a 0-to-1 animation. Each step
 * calls place, which sets the opacity and the horizontal offset together. The effect is enabled
 * only while a transition runs.
 */
#include "app/screens/shell/page_area.h"

#include <QGraphicsOpacityEffect>
#include <QStackedWidget>

namespace zelvanor {

PageArea::PageArea(QWidget *parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_fade(new QGraphicsOpacityEffect(this))
{
    m_stack->setObjectName(QStringLiteral("pageStack"));
    m_fade->setOpacity(1);
    m_fade->setEnabled(false);
    m_stack->setGraphicsEffect(m_fade);
    m_transition.setDuration(260);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    m_transition.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_transition, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { place(value.toDouble()); });
    connect(&m_transition, &QVariantAnimation::finished, this, [this] {
        // At rest the stack draws straight, without the effect's extra pass.
        m_fade->setEnabled(false);
        place(1);
    });
}

void PageArea::playTransition()
{
    // Stopping first makes a quick second change of section restart the transition from zero.
    m_transition.stop();
    m_fade->setEnabled(true);
    // place(0) runs before start, so the page is already faded and shifted before the first
    // animation step.
    place(0);
    m_transition.start();
}

void PageArea::place(qreal progress)
{
    m_fade->setOpacity(progress);
    // The offset is round((1 - progress) * 18): 18 pixels at 0, 9 at 0.5 and 0 at rest.
    m_stack->setGeometry(rect().translated(qRound((1 - progress) * 18), 0));
}

void PageArea::resizeEvent(QResizeEvent *)
{
    const bool running = m_transition.state() == QAbstractAnimation::Running;
    // A resize in mid-transition keeps the current progress instead of snapping to rest, and
    // refits the stack to the new size.
    place(running ? m_transition.currentValue().toDouble() : 1);
}

} // namespace zelvanor
