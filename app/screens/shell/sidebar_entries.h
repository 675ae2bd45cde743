#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zelvanor {

// One sidebar entry: a section key, its label and the name of its icon.
struct NavItem
{
    QString key;
    QString label;
    QString icon;
};

// A row of the sidebar's list: a group label (empty text for the unlabelled first group) or
// an entry.
struct SidebarRow
{
    enum class Kind { label, entry };
    Kind kind = Kind::entry;
    QString label;
    NavItem item; // for an entry row

    bool isEntry() const { return kind == Kind::entry; }
};

// The nine entries that have a sidebar group, in section order.
const QList<NavItem> &navItems();
// The settings row, apart from the list.
const NavItem &settingsNavItem();

// The list's rows: the groups in their order, each under its label (the first group has none).
// Without the management entries (an employee's list) a group left empty disappears with its
// label.
QList<SidebarRow> sidebarRows(bool includeManagement);

// Row heights of the list: entries take a 40-pixel row and a 5-pixel gap, labels 32 pixels.
constexpr int kEntryRowHeight = 45;
constexpr int kLabelRowHeight = 32;

// The selection bar's offset from the top of the list, or none when the current key has no
// entry in these rows.
std::optional<int> selectionBarOffset(const QList<SidebarRow> &rows, const QString &current);

// How a count badge is drawn: none for 0, a circle for 1 to 9, a pill from 10 on.
enum class BadgeShape { none, circle, pill };
BadgeShape badgeShape(int count);

} // namespace zelvanor
