#include "app/screens/admin/password_reset_help.h"

#include "app/app_services.h"
#include "app/widgets/bidi_text.h"
#include "plugins/backend_core/backend.h"

namespace zelvanor {

namespace {

// A Latin command inside Arabic text, kept whole and left to right.
QString command(const QString &text)
{
    return leftToRightRun(text);
}

// Each arrow is a step of a path read right to left. Without the marks, two Latin names with an
// arrow between them form one left-to-right run, and the steps read backwards.
QString stepsRightToLeft(QString text)
{
    return text.replace(QStringLiteral(" ← "), QStringLiteral(" \u200F←\u200F "));
}

} // namespace

PasswordResetRoute runningPasswordResetRoute()
{
    return AppServices::backend().defaultApp()->options().usesEmbeddedEngines()
               ? PasswordResetRoute::adminTool
               : PasswordResetRoute::hostedConsole;
}

QString passwordResetSteps(PasswordResetRoute route, const QString &ownerPhone)
{
    if (route == PasswordResetRoute::hostedConsole)
        return stepsRightToLeft(
            QStringLiteral("روح لـ Firebase Console ← Authentication ← دور بهذا البريد بالضبط ← "
                           "Reset password، وحط رمز جديد وعطيه للزبون."));
    return QStringLiteral("شغّل بجهاز الإدارة الأمر ") +
           command(QStringLiteral("zelvanor-admin reset-password --phone \"%1\"").arg(ownerPhone)) +
           QStringLiteral("، وحط رمز جديد وعطيه للزبون.");
}

QString storedCodeEditNote(PasswordResetRoute route)
{
    if (route == PasswordResetRoute::hostedConsole)
        return QStringLiteral("هذا بس يحدّث الرمز المعروض هنا — لو تريد تغيّر الرمز الحقيقي، سويها "
                              "أول من Firebase Console.");
    return QStringLiteral("هذا بس يحدّث الرمز المعروض هنا — لو تريد تغيّر الرمز الحقيقي، سويها "
                          "أول بالأمر ") +
           command(QStringLiteral("zelvanor-admin reset-password")) + QStringLiteral(".");
}

} // namespace zelvanor
