#pragma once

#include <QList>
#include <QString>

namespace zelvanor {

// The eleven sections of the shop application. Their order is the order of the page stack and
// of pre-building.
namespace SectionKey {
inline const QString dashboard = QStringLiteral("dashboard");
inline const QString sales = QStringLiteral("sales");
inline const QString inventory = QStringLiteral("inventory");
inline const QString debts = QStringLiteral("debts");
inline const QString employees = QStringLiteral("employees");
inline const QString reports = QStringLiteral("reports");
inline const QString expenses = QStringLiteral("expenses");
inline const QString backup = QStringLiteral("backup");
inline const QString messages = QStringLiteral("messages");
inline const QString settings = QStringLiteral("settings");
inline const QString salesHistory = QStringLiteral("sales_history");

// Every key, in stack order.
const QList<QString> &all();
} // namespace SectionKey

// What the top bar shows while a section is current; an empty text for an unknown key.
QString sectionTitle(const QString &key);

} // namespace zelvanor
