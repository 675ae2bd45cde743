/*
 * A full-window overlay that takes over a Sidebar, keeps it expanded and slides it in from the
 * right edge while darkening the area behind it. open and close only record the target state and
 * run one 0-to-1 or 1-to-0 animation. Each animation step calls place to move the sidebar.
 * paintEvent works out the veil's darkness from where the sidebar currently stands.
 */
#include "app/screens/shell/shell_drawer.h"

#include "app/screens/shell/sidebar.h"

#include <QMouseEvent>
#include <QPainter>

namespace zelvanor {

ShellDrawer::ShellDrawer(Sidebar *sidebar, QWidget *parent) : QWidget(parent), m_sidebar(sidebar)
{
    setObjectName(QStringLiteral("shellDrawer"));
    // Reparenting makes the sidebar a child of the drawer, so it moves with it and is painted over
    // the veil.
    m_sidebar->setParent(this);
    // The sidebar is forced expanded at once, without its own width animation, because the drawer
    // slides it at full width.
    m_sidebar->setCollapsed(false, false);
    m_slide.setDuration(250);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { place(value.toDouble()); });
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        // The drawer hides only if it is still closed when the slide ends.
        if (!m_open)
            hide();
    });
    hide();
}

void ShellDrawer::open()
{
    if (m_open)
        return;
    m_open = true;
    // The drawer covers the parent's current rect, so the veil spans the whole shell.
    setGeometry(parentWidget()->rect());
    show();
    raise();
    m_slide.stop();
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    m_slide.start();
}

void ShellDrawer::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_slide.stop();
    m_slide.setStartValue(1.0);
    m_slide.setEndValue(0.0);
    m_slide.start();
}

void ShellDrawer::place(qreal progress)
{
    const int w = Sidebar::kExpandedWidth;
    // With a drawer 800 pixels wide and progress 0.5, the sidebar's left edge is 800 - round(w *
    // 0.5), so half of it is visible.
    m_sidebar->setGeometry(width() - qRound(w * progress), 0, w, height());
    update();
}

void ShellDrawer::resizeEvent(QResizeEvent *)
{
    place(m_slide.state() == QAbstractAnimation::Running ? m_slide.currentValue().toDouble()
                                                          : (m_open ? 1.0 : 0.0));
}

void ShellDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With half the sidebar showing, shown is 0.5 and the veil's alpha is 70 of 255; fully open
    // gives 140.
    const qreal shown = qreal(width() - m_sidebar->x()) / Sidebar::kExpandedWidth;
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(140 * std::clamp(shown, 0.0, 1.0))));
}

void ShellDrawer::mousePressEvent(QMouseEvent *event)
{
    // Only presses outside the sidebar's rectangle close the drawer.
    if (!m_sidebar->geometry().contains(event->position().toPoint()))
        close();
}

} // namespace zelvanor
