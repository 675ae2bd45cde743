#pragma once

#include <QObject>
#include <QPointer>

class QVariantAnimation;

class QWidget;

namespace zelvanor {

class MotionEffect;

// Press effect: while a pointer is pressed on the widget it shrinks to 0.97 about its centre
// (120 ms each way). It never runs the tap itself: the widget handles its own click. Without
// a tap action (setEnabled(false)) presses are ignored.
//
//   new TapScale(card);
class TapScale : public QObject
{
    Q_OBJECT
public:
    explicit TapScale(QWidget *target, bool enabled = true);
    ~TapScale() override;

    bool pressed() const { return m_pressed; }
    void setEnabled(bool enabled);

    static constexpr qreal kPressedScale = 0.97;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPressed(bool pressed);
    void apply(qreal scale);

    QWidget *m_target;
    QPointer<MotionEffect> m_effect; // deleted by the widget before its children
    bool m_enabled;
    bool m_pressed = false;
    QVariantAnimation *m_animation;
};

} // namespace zelvanor
