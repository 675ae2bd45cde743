#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;
class QStackedWidget;

namespace zelvanor {

// The page stack with the section transition: on a change of section the page fades in while
// sliding 18 pixels from the right, over 260 ms. The stack is its own layer, so the animation
// does not redraw the screens' contents.
class PageArea : public QWidget
{
    Q_OBJECT
public:
    explicit PageArea(QWidget *parent = nullptr);

    QStackedWidget *stack() const { return m_stack; }
    void playTransition();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(qreal progress);

    QStackedWidget *m_stack;
    QGraphicsOpacityEffect *m_fade;
    QVariantAnimation m_transition;
};

} // namespace zelvanor
