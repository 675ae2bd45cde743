#pragma once

#include <QColor>
#include <QIcon>

namespace zelvanor {

// The console's line icons, drawn with the painter; the shell's (search, logout, wallet, eye,
// eye_off) come from shellIcon.
enum class AdminIcon {
    plus,
    people,
    edit,
    copy,
    key,
    warning,
    trash,
    close,
    check,
    store,
    forum,
    rocket,
    back, // pointing right, the way back on a right-to-left page
};

QIcon adminIcon(AdminIcon kind, const QColor &color = Qt::white, int side = 24);

} // namespace zelvanor
