/*
 * Supplies the ordered list of section keys and the top-bar title for each key. Both are
 * function-local statics, built on first call and shared by every caller.
 */
#include "app/screens/shell/section_key.h"

#include <QHash>

namespace zelvanor {

const QList<QString> &SectionKey::all()
{
    // This list sets the stack and pre-building order, so where a key is placed here decides where
    // its page goes.
    static const QList<QString> keys{dashboard, sales,   inventory, debts,    employees,   reports,
                                     expenses,  backup,  messages,  settings, salesHistory};
    return keys;
}

QString sectionTitle(const QString &key)
{
    static const QHash<QString, QString> titles{
        {SectionKey::dashboard, QStringLiteral("لوحة التحكم")},
        {SectionKey::sales, QStringLiteral("نقطة البيع")},
        {SectionKey::inventory, QStringLiteral("إدارة المخزون")},
        {SectionKey::debts, QStringLiteral("إدارة الديون")},
        {SectionKey::employees, QStringLiteral("العمال")},
        {SectionKey::reports, QStringLiteral("التقارير والأرباح")},
        {SectionKey::expenses, QStringLiteral("المصروفات")},
        {SectionKey::backup, QStringLiteral("النسخ الاحتياطي")},
        {SectionKey::messages, QStringLiteral("الرسائل")},
        {SectionKey::settings, QStringLiteral("الإعدادات")},
        {SectionKey::salesHistory, QStringLiteral("سجل المبيعات")},
    };
    // value returns a default, empty QString for any key missing from the table, such as a
    // misspelt key.
    return titles.value(key);
}

} // namespace zelvanor
