/*
 * Checks the plain sidebar model without widgets: which rows each role gets and in what order,
 * where the selection bar sits for a section, how a count picks a badge shape, and the fixed list
 * and titles of section keys. Rows are either group headings or entries. describe flattens them
 * into one string list, so a whole sidebar compares in a single assertion.
 */
#include "app/screens/shell/section_key.h"
#include "app/screens/shell/sidebar_entries.h"

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

// The list as "label:" rows and entry labels, so a whole sidebar reads as one line.
QStringList describe(const QList<SidebarRow> &rows)
{
    QStringList out;
    for (const SidebarRow &row : rows)
        out << (row.isEntry() ? row.item.label : row.label + QStringLiteral(":"));
    return out;
}

TEST(SidebarEntries, ManagerSeesEveryGroupInItsOrder)
{
    const QStringList expected{
        QStringLiteral("الرئيسية"),        QStringLiteral("البيع:"),     QStringLiteral("المبيعات"),
        QStringLiteral("المخزون"),         QStringLiteral("النظام:"),    QStringLiteral("إضافة عامل"),
        QStringLiteral("النسخ الاحتياطي"), QStringLiteral("الرسائل"),    QStringLiteral("الحسابات:"),
        QStringLiteral("الديون"),          QStringLiteral("التقارير"),   QStringLiteral("المصروفات"),
    };
    // true asks for the manager's rows. The first entry stands above any heading, and each heading
    // is followed by its entries.
    EXPECT_EQ(describe(sidebarRows(true)), expected);
    EXPECT_EQ(settingsNavItem().label, QStringLiteral("الإعدادات"));
    EXPECT_EQ(settingsNavItem().key, SectionKey::settings);
}

TEST(SidebarEntries, EmployeeLosesTheSystemGroupAndManagementEntries)
{
    const QStringList expected{
        QStringLiteral("الرئيسية"), QStringLiteral("البيع:"),    QStringLiteral("المبيعات"),
        QStringLiteral("المخزون"),  QStringLiteral("الحسابات:"), QStringLiteral("الديون"),
    };
    EXPECT_EQ(describe(sidebarRows(false)), expected);
}

// salesHistory is a real section key (see the last test), yet no row in either role's list points
// to it.
TEST(SidebarEntries, SalesHistoryHasNoEntryForAnyRole)
{
    for (bool manager : {true, false}) {
        for (const SidebarRow &row : sidebarRows(manager))
            EXPECT_NE(row.item.key, SectionKey::salesHistory);
    }
}

// The expected offsets count 45 px for each entry row and 32 px for each heading row, summed over
// every row above the target. For example, messages in the manager list sits below one entry, a
// heading, two entries, a heading and two entries: 45 + 32 + 90 + 32 + 90 = 289.
TEST(SidebarEntries, SelectionBarOffsetSumsTheRowsAbove)
{
    const auto manager = sidebarRows(true);
    const auto employee = sidebarRows(false);
    struct Case
    {
        const QList<SidebarRow> *rows;
        QString key;
        std::optional<int> offset;
    };
    // A key with no row in the given list has no offset: reports for an employee, settings (which
    // is kept apart from the rows), and salesHistory.
    const Case cases[] = {
        {&manager, SectionKey::dashboard, 0},
        {&manager, SectionKey::sales, 45 + 32},
        {&manager, SectionKey::messages, 45 + 32 + 2 * 45 + 32 + 2 * 45},
        {&manager, SectionKey::expenses, 45 + 32 + 2 * 45 + 32 + 3 * 45 + 32 + 2 * 45},
        {&employee, SectionKey::debts, 45 + 32 + 2 * 45 + 32},
        {&employee, SectionKey::reports, std::nullopt},
        {&manager, SectionKey::settings, std::nullopt},
        {&manager, SectionKey::salesHistory, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selectionBarOffset(*c.rows, c.key), c.offset) << c.key.toStdString();
}

// The shape changes between 9 and 10: one digit draws a circle, two or more digits draw a pill,
// and zero draws nothing.
TEST(SidebarEntries, BadgeShapeByCount)
{
    EXPECT_EQ(badgeShape(0), BadgeShape::none);
    EXPECT_EQ(badgeShape(1), BadgeShape::circle);
    EXPECT_EQ(badgeShape(7), BadgeShape::circle);
    EXPECT_EQ(badgeShape(9), BadgeShape::circle);
    EXPECT_EQ(badgeShape(10), BadgeShape::pill);
    EXPECT_EQ(badgeShape(12), BadgeShape::pill);
    EXPECT_EQ(badgeShape(1000), BadgeShape::pill);
}

TEST(SectionKeys, OrderAndTitles)
{
    const QStringList order{QStringLiteral("dashboard"), QStringLiteral("sales"),
                            QStringLiteral("inventory"), QStringLiteral("debts"),
                            QStringLiteral("employees"), QStringLiteral("reports"),
                            QStringLiteral("expenses"),  QStringLiteral("backup"),
                            QStringLiteral("messages"),  QStringLiteral("settings"),
                            QStringLiteral("sales_history")};
    // The keys are compared in order, so adding or reordering a key changes this list.
    EXPECT_EQ(QStringList(SectionKey::all()), order);
    EXPECT_EQ(sectionTitle(SectionKey::employees), QStringLiteral("العمال"));
    EXPECT_EQ(sectionTitle(SectionKey::salesHistory), QStringLiteral("سجل المبيعات"));
    // An unknown key gets an empty title rather than a fallback.
    EXPECT_EQ(sectionTitle(QStringLiteral("nowhere")), QString());
}

} // namespace
} // namespace zelvanor
