/*
 * Builds the sidebar's list from two fixed tables: navItems holds every entry in section order,
 * and groups says which keys sit under which group label. sidebarRows walks the groups, drops
 * manager-only keys when management is excluded, and looks each key up in navItems. It emits a
 * label row only for a labelled group that keeps at least one entry. selectionBarOffset measures
 * down those rows with the shared row heights, and badgeShape maps an unread count to a drawing
 * style.
 */
#include "app/screens/shell/sidebar_entries.h"

#include "app/screens/shell/section_key.h"

namespace zelvanor {

const QList<NavItem> &navItems()
{
    static const QList<NavItem> items{
        {SectionKey::dashboard, QStringLiteral("الرئيسية"), QStringLiteral("dashboard")},
        {SectionKey::sales, QStringLiteral("المبيعات"), QStringLiteral("cart")},
        {SectionKey::inventory, QStringLiteral("المخزون"), QStringLiteral("box")},
        {SectionKey::debts, QStringLiteral("الديون"), QStringLiteral("wallet")},
        {SectionKey::employees, QStringLiteral("إضافة عامل"), QStringLiteral("badge")},
        {SectionKey::reports, QStringLiteral("التقارير"), QStringLiteral("chart")},
        {SectionKey::expenses, QStringLiteral("المصروفات"), QStringLiteral("payments")},
        {SectionKey::backup, QStringLiteral("النسخ الاحتياطي"), QStringLiteral("cloud")},
        {SectionKey::messages, QStringLiteral("الرسائل"), QStringLiteral("chat")},
    };
    return items;
}

const NavItem &settingsNavItem()
{
    static const NavItem item{SectionKey::settings, QStringLiteral("الإعدادات"),
                              QStringLiteral("gear")};
    return item;
}

namespace {

struct Group
{
    QString label;
    QList<QString> keys;
};

const QList<Group> &groups()
{
    // The group order, not navItems' order, fixes the sidebar's order: debts sits in the last
    // group though it is fourth in navItems.
    static const QList<Group> list{
        {QString(), {SectionKey::dashboard}},
        {QStringLiteral("البيع"), {SectionKey::sales, SectionKey::inventory}},
        {QStringLiteral("النظام"), {SectionKey::employees, SectionKey::backup, SectionKey::messages}},
        {QStringLiteral("الحسابات"), {SectionKey::debts, SectionKey::reports, SectionKey::expenses}},
    };
    return list;
}

bool managerOnly(const QString &key)
{
    return key == SectionKey::employees || key == SectionKey::reports
           || key == SectionKey::expenses || key == SectionKey::backup
           || key == SectionKey::messages;
}

const NavItem *findItem(const QString &key)
{
    for (const NavItem &item : navItems()) {
        // Returns a pointer into the function-static list, so it stays valid for the whole run of
        // the program.
        if (item.key == key)
            return &item;
    }
    return nullptr;
}

} // namespace

QList<SidebarRow> sidebarRows(bool includeManagement)
{
    QList<SidebarRow> rows;
    for (const Group &group : groups()) {
        QList<SidebarRow> entries;
        for (const QString &key : group.keys) {
            if (!includeManagement && managerOnly(key))
                continue;
            if (const NavItem *item = findItem(key))
                entries.append({SidebarRow::Kind::entry, item->label, *item});
        }
        // For an employee the third group loses all three of its keys and vanishes with its label,
        // while the last group keeps only debts.
        if (entries.isEmpty())
            continue;
        if (!group.label.isEmpty())
            rows.append({SidebarRow::Kind::label, group.label, {}});
        rows.append(entries);
    }
    return rows;
}

std::optional<int> selectionBarOffset(const QList<SidebarRow> &rows, const QString &current)
{
    int offset = 0;
    for (const SidebarRow &row : rows) {
        if (row.isEntry() && row.item.key == current)
            return offset;
        // Accumulates row tops. For an employee's rows (dashboard, label, sales, inventory, label,
        // debts) with debts current, the result is 45+32+45+45+32 = 199.
        offset += row.isEntry() ? kEntryRowHeight : kLabelRowHeight;
    }
    return std::nullopt;
}

BadgeShape badgeShape(int count)
{
    // Negative counts also draw no badge; 9 is the last circle and 10 the first pill.
    if (count <= 0)
        return BadgeShape::none;
    return count <= 9 ? BadgeShape::circle : BadgeShape::pill;
}

} // namespace zelvanor
