/*
 * Maps each section key to a function that constructs that section's screen from a SectionContext.
 * The table is a function-local static, built once on first use. buildSectionScreen looks the key
 * up and calls the matching builder, and returns nullptr for any key that is not in the table.
 * Every builder creates its screen with new and no parent, so the caller owns the result.
 */
#include "app/screens/shell/section_factory.h"

#include "app/screens/backup/backup_screen.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/debts/debts_screen.h"
#include "app/screens/employees/employees_screen.h"
#include "app/screens/expenses/expenses_screen.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/messages/messages_screen.h"
#include "app/screens/reports/reports_screen.h"
#include "app/screens/sales/sales_screen.h"
#include "app/screens/sales_history/sales_history_screen.h"
#include "app/screens/settings/settings_screen.h"
#include "app/screens/shell/section_key.h"

#include <QHash>
#include <QWidget>

namespace zelvanor {

namespace {

using SectionBuilder = QWidget *(*)(const SectionContext &);

// One line per section screen, e.g.
//   {SectionKey::expenses, [](const SectionContext &c) -> QWidget * {
//        return new ExpensesScreen(c.storeId); }},
const QHash<QString, SectionBuilder> &builders()
{
    // Capture-less lambdas convert to the plain function-pointer type SectionBuilder. All eleven
    // SectionKey keys have an entry, so nullptr comes only from other keys.
    static const QHash<QString, SectionBuilder> table{
        {SectionKey::dashboard,
         [](const SectionContext &c) -> QWidget * {
             // Of all the builders, only the dashboard receives the navigation callback.
             return new DashboardScreen(c.storeId, c.isManager, c.onNavigate);
         }},
        {SectionKey::sales,
         [](const SectionContext &c) -> QWidget * {
             return new SalesScreen(c.storeId, c.user.fullName, c.store.storeName);
         }},
        {SectionKey::inventory,
         [](const SectionContext &c) -> QWidget * {
             // The focus holders are passed as raw pointers, and they are nullptr unless the shell
             // set them in the context.
             return new InventoryScreen(c.storeId, c.isManager, c.inventoryFocus);
         }},
        {SectionKey::settings,
         [](const SectionContext &c) -> QWidget * { return new SettingsScreen(c.user, c.store); }},
        // Built for every role, as the shell pre-builds every section.
        {SectionKey::backup,
         [](const SectionContext &c) -> QWidget * { return new BackupScreen(c.storeId); }},
        {SectionKey::debts,
         [](const SectionContext &c) -> QWidget * {
             return new DebtsScreen(c.storeId, c.store.storeName, c.debtsFocus);
         }},
        {SectionKey::salesHistory,
         [](const SectionContext &c) -> QWidget * { return new SalesHistoryScreen(c.storeId); }},
        {SectionKey::expenses,
         [](const SectionContext &c) -> QWidget * { return new ExpensesScreen(c.storeId); }},
        {SectionKey::employees,
         [](const SectionContext &c) -> QWidget * { return new EmployeesScreen(c.storeId); }},
        {SectionKey::reports,
         [](const SectionContext &c) -> QWidget * {
             return new ReportsScreen(c.storeId, c.store.storeName);
         }},
        {SectionKey::messages,
         [](const SectionContext &c) -> QWidget * {
             return new MessagesScreen(c.storeId, c.user.fullName);
         }},
    };
    return table;
}

} // namespace

QWidget *buildSectionScreen(const QString &key, const SectionContext &context)
{
    const auto found = builders().constFind(key);
    // Both calls to builders return the same static table, so comparing the lookup against its
    // constEnd is consistent.
    return found == builders().constEnd() ? nullptr : (*found)(context);
}

} // namespace zelvanor
