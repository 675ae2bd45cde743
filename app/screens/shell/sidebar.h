#pragma once

#include "app/screens/shell/navigation.h"
#include "app/screens/shell/sidebar_entries.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zelvanor {

// The shell's sidebar: the shop's header, the role's entries in their groups with a sliding
// selection bar, the settings row at the bottom and the unread badge on the messages entry.
// It keeps no state of its own beyond what the shell hands it.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kExpandedWidth = 224;
    static constexpr int kCollapsedWidth = 76;

    Sidebar(bool includeManagement, const QString &storeName, OnNavigate onNavigate,
            QWidget *parent = nullptr);

    void setCurrent(const QString &key);
    const QString &current() const { return m_current; }
    void setCollapsed(bool collapsed, bool animate = true);
    bool collapsed() const { return m_collapsed; }
    void setUnreadCount(int count);
    int unreadCount() const { return m_unread; }

    const QList<SidebarRow> &rows() const { return m_rows; }
    // Where an entry (or the settings row) is drawn; an empty rect for a key without one.
    QRect entryRect(const QString &key) const;
    // Where the selection bar will rest; none when the current key has no entry.
    std::optional<QRect> selectionBarRect() const;
    bool settingsTinted() const;
    // The messages entry's badge; empty while the count is 0.
    QRectF unreadBadgeRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect rowRect(int top, int height) const;
    int listTop() const;
    QRect settingsRect() const;
    QString keyAt(const QPoint &point) const;
    QRectF iconRect(const QRect &row) const;
    bool expanded() const;
    void paintHeader(QPainter &painter);
    void paintBar(QPainter &painter);
    void paintEntry(QPainter &painter, const NavItem &item, const QRect &rect, bool standalone);
    void paintLabel(QPainter &painter, const QString &label, const QRect &rect);

    QList<SidebarRow> m_rows;
    QString m_storeName;
    OnNavigate m_onNavigate;
    QString m_current;
    bool m_collapsed = false;
    int m_unread = 0;
    QString m_hovered;
    QVariantAnimation m_barAnimation;   // the bar's offset from the list's top
    QVariantAnimation m_widthAnimation; // expanded <-> collapsed
    QVariantAnimation m_hoverAnimation; // the hovered row's growth
};

} // namespace zelvanor
