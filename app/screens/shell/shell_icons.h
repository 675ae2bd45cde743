#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace zelvanor {

// The shell's line icons, drawn in one colour inside a square box. Names: dashboard, cart,
// box, wallet, badge, chart, payments, cloud, chat, gear, bell, search, logout, menu, person,
// lock, eye, eye_off, pos. An unknown name draws nothing.
void paintShellIcon(QPainter &painter, const QString &name, const QRectF &box,
                    const QColor &color);
// The same icon as a QIcon for Qt's own controls (a line edit's actions).
QIcon shellIcon(const QString &name, const QColor &color, int side = 20);

} // namespace zelvanor
