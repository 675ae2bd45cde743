/*
 * Shows whichever widget the engine holds as its root in a vertical layout with no margins,
 * following rootWidgetChanged. It reports each painted frame and each application font change back
 * to the engine.
 */
#include "engine/engine_view.h"

#include "engine/engine.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvanor::engine {

EngineView::EngineView(Engine &engine, QWidget *parent) : QWidget(parent), m_engine(engine)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&engine, &Engine::rootWidgetChanged, this, &EngineView::adoptRoot);
    // Picks up a root that was set before this view existed.
    adoptRoot(engine.rootWidget());
}

void EngineView::adoptRoot(QWidget *root)
{
    // The previous root is only hidden; it stays a child of this view.
    if (m_root && m_root != root)
        m_root->hide();
    m_root = root;
    if (!root)
        return;
    layout()->addWidget(root);
    root->show();
}

void EngineView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Reported after this paint has finished, so a callback that shows a window sees a drawn frame.
    QTimer::singleShot(0, &m_engine, [engine = &m_engine] { engine->frameDrawn(); });
}

bool EngineView::event(QEvent *event)
{
    if (event->type() == QEvent::ApplicationFontChange)
        m_engine.reloadSystemFonts();
    return QWidget::event(event);
}

} // namespace zelvanor::engine
