#pragma once

#include "app/screens/shell/navigation.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zelvanor {

class Sidebar;

// The compact layout's drawer: a dimmed veil over the shell and the expanded sidebar sliding
// in from the right edge. A tap on the veil closes it.
class ShellDrawer : public QWidget
{
    Q_OBJECT
public:
    ShellDrawer(Sidebar *sidebar, QWidget *parent);

    void open();
    void close();
    bool isOpen() const { return m_open; }
    Sidebar *sidebar() const { return m_sidebar; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(qreal progress);

    Sidebar *m_sidebar;
    bool m_open = false;
    QVariantAnimation m_slide;
};

} // namespace zelvanor
