#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace zelvanor {

// The shell's line icons, drawn in one colour inside a square box. Names: dashboard, cart,
// box, wallet, badge, chart, payments, cloud, chat, gear, bell, search, logout, menu, person,
// lock, eye, eye_off, pos. An unknown name draws nothing.
void paintShellIcon(QPainter &painter, const QString &name, const QRectF &box,
                    const QColor &color);

} // namespace zelvanor
