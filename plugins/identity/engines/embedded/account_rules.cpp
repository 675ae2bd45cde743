/*
 * Normalizes addresses and checks address form and password length before an account is created or
 * signed into.
 */
#include "plugins/identity/engines/embedded/account_rules.h"

#include <QRegularExpression>

namespace zelvanor::identity::embedded {

QString normalizeEmail(const QString &email)
{
    return email.trimmed().toLower();
}

bool isWellFormedEmail(const QString &normalizedEmail)
{
    // One "@"; a local part without spaces, quotes or brackets; a domain not starting with a dot,
    // underscore or hyphen. The dot rules are checked below.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[^\s@"(),:;<>\[\\\]]+@[^\s@"(),:;<>\[\\\]._-][^\s@"(),:;<>\[\\\]]*$)"));
    if (normalizedEmail.size() > 254 || !pattern.match(normalizedEmail).hasMatch())
        return false;
    const QString domain = normalizedEmail.section(QLatin1Char('@'), 1);
    const QString local = normalizedEmail.section(QLatin1Char('@'), 0, 0);
    return !domain.endsWith(QLatin1Char('.')) && !domain.contains(QStringLiteral("..")) &&
           !local.startsWith(QLatin1Char('.')) && !local.endsWith(QLatin1Char('.')) &&
           !local.contains(QStringLiteral(".."));
}

bool isStrongEnough(const QString &password)
{
    // Counts code points, so a surrogate pair counts once: two letters, one pair and three letters
    // make six, not seven.
    return password.toUcs4().size() >= kMinimumPasswordLength;
}

} // namespace zelvanor::identity::embedded
