#pragma once

#include <QObject>
#include <QPointer>

class QVariantAnimation;

class QWidget;

namespace zelvanor {

class MotionEffect;

// Entrance: the widget is invisible at first; `delayMs` after this is created it fades in
// while rising 12 px into place over `durationMs`. Owned by the widget: a widget deleted before
// its delay has passed never starts.
//
//   new RiseIn(card, 80 * qMin(row, 8));   // staggered rows
class RiseIn : public QObject
{
    Q_OBJECT
public:
    RiseIn(QWidget *target, int delayMs = 0, int durationMs = 400);
    ~RiseIn() override;

    bool started() const { return m_started; }
    bool finished() const;
    // Opacity and downward offset at raw progress t (the ease-out applied inside).
    struct Look
    {
        qreal opacity;
        qreal dy;
    };
    static Look lookAt(qreal t);

    static constexpr qreal kRise = 12;

private:
    void apply(qreal t);

    QWidget *m_target;
    QPointer<MotionEffect> m_effect; // deleted by the widget before its children
    QVariantAnimation *m_animation;
    bool m_started = false;
};

} // namespace zelvanor
