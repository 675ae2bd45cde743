#pragma once

#include "app/screens/shell/top_bar_state.h"

#include <QFrame>

class QVBoxLayout;

namespace zelvanor {

// The bell's panel: the heading and one row per notification (or the empty text). It floats
// above everything in the window, under the bell; it does not scroll.
class NotificationsPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kWidth = 290;

    NotificationsPanel(QWidget *anchor, QWidget *window);

    void show(const QList<TopBarNotification> &notifications);
    // Follows the bell when the window changes size.
    void place();
    QStringList rowTexts() const;

private:
    QWidget *buildRow(const TopBarNotification &notification);

    QWidget *m_anchor;
    QVBoxLayout *m_rows;
};

} // namespace zelvanor
