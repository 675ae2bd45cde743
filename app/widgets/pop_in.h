#pragma once

#include <QObject>
#include <QPointer>

class QVariantAnimation;

class QWidget;

namespace zelvanor {

class MotionEffect;

// Entrance: the widget scales in about its centre with a slight overshoot (ease-out-back)
// while its opacity follows the linear progress; starts at once.
//
//   new PopIn(badge, 300);
class PopIn : public QObject
{
    Q_OBJECT
public:
    PopIn(QWidget *target, int durationMs);
    ~PopIn() override;

    struct Look
    {
        qreal opacity;
        qreal scale;
    };
    static Look lookAt(qreal t);
    bool finished() const;

private:
    void apply(qreal t);

    QWidget *m_target;
    QPointer<MotionEffect> m_effect; // deleted by the widget before its children
    QVariantAnimation *m_animation;
};

} // namespace zelvanor
