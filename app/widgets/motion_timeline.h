#pragma once

#include "app/widgets/motion_effect.h"

#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

namespace zelvanor {

// Plays one layer of a widget's MotionEffect once: `layerAt` turns the raw progress (0..1)
// into the layer, which leaves the effect when this is deleted. Owned by the widget; shows
// the layer at progress 0 until started.
class MotionTimeline : public QObject
{
    Q_OBJECT
public:
    using LayerAt = MotionEffect::Layer (*)(qreal t);

    MotionTimeline(QWidget *target, int durationMs, LayerAt layerAt);
    ~MotionTimeline() override;

    bool started() const { return m_started; }
    bool finished() const;

protected:
    void start();

private:
    void apply(qreal t);

    LayerAt m_layerAt;
    QPointer<MotionEffect> m_effect; // deleted by the widget before its children
    QVariantAnimation *m_animation;
    bool m_started = false;
};

} // namespace zelvanor
