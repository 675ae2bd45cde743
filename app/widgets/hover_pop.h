#pragma once

#include <QObject>
#include <QPointer>

class QVariantAnimation;

class QWidget;

namespace zelvanor {

class MotionEffect;

// Pointer over: the widget grows to `scale` about its centre and gets a soft black shadow with
// corners of `radius`; both animate over 160 ms. setEnabled(false) (a locked card) ignores the
// pointer.
//
//   new HoverPop(card, 1.03, 16);
class HoverPop : public QObject
{
    Q_OBJECT
public:
    HoverPop(QWidget *target, qreal scale = 1.03, qreal radius = 16);
    ~HoverPop() override;

    bool hovered() const { return m_hovered; }
    void setEnabled(bool enabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHovered(bool hovered);
    void apply(qreal t);

    QWidget *m_target;
    QPointer<MotionEffect> m_effect; // deleted by the widget before its children
    qreal m_scale;
    qreal m_radius;
    bool m_enabled = true;
    bool m_hovered = false;
    QVariantAnimation *m_animation;
};

} // namespace zelvanor
