/*
 * Carries out the console's account commands against the backend. run dispatches on the command
 * name to one coroutine per command, and each command works through a secondary app that workApp
 * creates on first use and run deletes once the command has ended. createAdmin creates a sign-in
 * account under an address built from the phone's digits, then writes the user's profile and a
 * user-name index entry. The other commands go through the embedded accounts administrator, so
 * they fail when the accounts are not held locally. Thrown errors become a message on err and exit
 * code 1; AuthError codes are first turned into readable text by explain.
 */
#include "tools/zelvanor-admin/admin_console.h"

#include "app/models/app_user.h"
#include "plugins/backend_core/backend.h"
#include "plugins/identity/engines/embedded/embedded_accounts_admin.h"
#include "tools/zelvanor-admin/password_input.h"

#include "zelvanor/deployment_config.h"

#include <QDateTime>

namespace zelvanor::admintool {

using identity::AuthError;
using identity::AuthErrorCode;

namespace {

// Keeps only the ASCII digits 0 to 9, in order, so "+49 (170) 123-45" gives "4917012345". Every
// other character is dropped, non-ASCII digits included, and a phone with no digits gives an empty
// string.
QString digitsOf(const QString &phone)
{
    QString digits;
    for (const QChar c : phone) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

// Gives the codes the console expects a message that names the address the command was about. Any
// other code falls back to the error's own message with its code name in parentheses.
QString explain(const AuthError &error, const QString &address)
{
    switch (error.code()) {
    case AuthErrorCode::EmailAlreadyInUse:
        return QStringLiteral("an account with the sign-in address %1 exists already; nothing "
                              "was changed")
            .arg(address);
    case AuthErrorCode::WeakPassword:
        return QStringLiteral("the password is too weak: it needs at least 6 characters");
    case AuthErrorCode::UserNotFound:
        return QStringLiteral("no account has the sign-in address %1").arg(address);
    case AuthErrorCode::InvalidEmail:
        return QStringLiteral("%1 is not a valid sign-in address").arg(address);
    default:
        return QStringLiteral("%1 (%2)").arg(error.message(), error.codeName());
    }
}

// The role is always admin and the account starts active. The three options are copied exactly as
// given, without trimming.
AppUser adminProfile(const CommandLine &line)
{
    AppUser profile;
    profile.username = line.option(QStringLiteral("username"));
    profile.role = AppRole::admin;
    profile.fullName = line.option(QStringLiteral("full-name"));
    profile.phone = line.option(QStringLiteral("phone"));
    profile.active = true;
    return profile;
}

// What the account service adds to the user-name index for every account.
docdb::Map phoneIndexEntry(const QString &digits)
{
    // The digits go in through arrayUnion rather than as a plain array value, and createAdmin
    // writes this map with its second set argument true.
    return {{QStringLiteral("phones"), docdb::Value::arrayUnion(docdb::Array{digits})}};
}

} // namespace

// For "+1 555-0100" the result is "15550100@" followed by the deployment's sign-in domain. A phone
// with no digits gives just "@" and the domain, which createAdmin rejects before calling this.
QString signInAddressOfPhone(const QString &phone)
{
    return digitsOf(phone) + QLatin1Char('@') + QString::fromUtf8(deployment::kSignInDomain);
}

AdminConsole::AdminConsole(backend::Backend &backend, FILE *out, FILE *err)
    : m_backend(backend), m_out(out), m_err(err)
{
}

// A command that matches none of the branches leaves code at 1 with nothing printed. AuthError is
// caught before std::exception so that it always gets the explained message, and catching both
// keeps run from throwing.
QCoro::Task<int> AdminConsole::run(CommandLine line)
{
    int code = 1;
    try {
        if (line.command == QLatin1String("create-admin"))
            code = co_await createAdmin(line);
        else if (line.command == QLatin1String("reset-password"))
            code = co_await resetPassword(line);
        else if (line.command == QLatin1String("list"))
            code = co_await listAccounts();
        else if (line.command == QLatin1String("disable"))
            code = co_await setDisabled(line, true);
        else if (line.command == QLatin1String("enable"))
            code = co_await setDisabled(line, false);
    } catch (const AuthError &error) {
        // The address is computed again from the line so that the message can name it.
        code = fail(explain(error, addressOf(line)));
    } catch (const std::exception &error) {
        code = fail(QString::fromUtf8(error.what()));
    }
    // Runs after every path, failures included, so the secondary app does not outlive the command.
    // The name stays empty when nothing called workApp, for example after an early input failure.
    if (!m_workAppName.isEmpty())
        m_backend.deleteApp(m_workAppName);
    co_return code;
}

backend::BackendApp &AdminConsole::workApp()
{
    // Created on the first call and reused by later calls in the same run. A command that fails
    // before needing the app creates none.
    if (m_workAppName.isEmpty()) {
        // The name ends in the current UTC millisecond count, and the app gets the default app's
        // options. initializeDefaultApp therefore has to have run first.
        m_workAppName = QStringLiteral("zelvanor-admin_%1")
                            .arg(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch());
        m_backend.createApp(m_workAppName, m_backend.defaultApp()->options());
    }
    return *m_backend.app(m_workAppName);
}

QString AdminConsole::addressOf(const CommandLine &line) const
{
    if (line.has(QStringLiteral("email")))
        return line.option(QStringLiteral("email")).trimmed().toLower();
    return signInAddressOfPhone(line.option(QStringLiteral("phone")));
}

void AdminConsole::print(const QString &text) const
{
    std::fprintf(m_out, "%s\n", text.toUtf8().constData());
}

int AdminConsole::fail(const QString &text) const
{
    // Always returns 1, so callers can co_return fail(...) directly as the exit code.
    std::fprintf(m_err, "zelvanor-admin: %s\n", text.toUtf8().constData());
    return 1;
}

QCoro::Task<int> AdminConsole::createAdmin(const CommandLine &line)
{
    const QString username = line.option(QStringLiteral("username"));
    const QString phone = line.option(QStringLiteral("phone"));
    const QString digits = digitsOf(phone);
    // The digits are checked and the password read before workApp is called, so these early
    // failures create no secondary app.
    if (digits.isEmpty())
        co_return fail(QStringLiteral("the phone number \"%1\" holds no digits").arg(phone));
    const QString address = signInAddressOfPhone(phone);
    QString error;
    const auto password = readNewPassword(QStringLiteral("Password for %1").arg(username), &error);
    if (!password)
        co_return fail(error);

    backend::BackendApp &app = workApp();
    // The account is created first because its uid names the profile document. If creation throws,
    // for instance with EmailAlreadyInUse, the exception leaves this coroutine before anything is
    // written and run explains it.
    auto creation = app.auth().createUserWithEmailAndPassword(address, *password);
    const identity::User user = co_await creation;
    QString writeError;
    // Write failures are caught instead of propagated so that the sign-out below still runs and
    // the message can name the uid of the account that now exists.
    try {
        auto profileWrite = app.database()
                                .collection(QStringLiteral("users"))
                                .document(user.uid)
                                .set(adminProfile(line).toDoc(user.uid));
        co_await profileWrite;
        auto indexWrite = app.database()
                              .collection(QStringLiteral("usernameIndex"))
                              .document(username.trimmed().toLower())
                              .set(phoneIndexEntry(digits), true);
        co_await indexWrite;
    } catch (const std::exception &failure) {
        writeError = QString::fromUtf8(failure.what());
    }
    // Reached on both the success path and the write-failure path. An exception from the creation
    // step skips it.
    auto signOut = app.auth().signOut();
    co_await signOut;
    if (!writeError.isEmpty())
        co_return fail(QStringLiteral("the sign-in account %1 (user id %2) was created, but its "
                                      "profile could not be written: %3")
                           .arg(address, user.uid, writeError));
    print(QStringLiteral("Created the administrator \"%1\" (user id %2, sign-in address %3).")
              .arg(username, user.uid, address));
    // The hint shows the trimmed user name, while the line above shows it as typed.
    print(QStringLiteral("He signs in with the user name \"%1\" (or \"%2\") and that password.")
              .arg(username.trimmed(), digits));
    co_return 0;
}

QCoro::Task<int> AdminConsole::resetPassword(const CommandLine &line)
{
    const QString address = addressOf(line);
    // This is checked before the password is asked for, so no one is prompted when the command
    // cannot proceed.
    auto admin = identity::embedded::EmbeddedAccountsAdmin::of(workApp().authPointer());
    if (!admin)
        co_return fail(QStringLiteral("the accounts are not kept in the local database"));
    QString error;
    const auto password =
        readNewPassword(QStringLiteral("New password for %1").arg(address), &error);
    if (!password)
        co_return fail(error);
    // Errors such as UserNotFound are thrown from the awaited reset and reported by run together
    // with the address.
    auto reset = admin->resetPassword(address, *password);
    co_await reset;
    print(QStringLiteral("The password of %1 is changed; its remembered sign-ins are ended.")
              .arg(address));
    co_return 0;
}

QCoro::Task<int> AdminConsole::listAccounts()
{
    auto admin = identity::embedded::EmbeddedAccountsAdmin::of(workApp().authPointer());
    if (!admin)
        co_return fail(QStringLiteral("the accounts are not kept in the local database"));
    auto listing = admin->listAccounts();
    const auto accounts = co_await listing;
    // An empty list prints one line and exits 0, without the header.
    if (accounts.isEmpty()) {
        print(QStringLiteral("No accounts yet."));
        co_return 0;
    }
    // A negative field width left-aligns the value: uids are padded to 28 characters and addresses
    // to 40 so the rows line up under the header. Longer values are not cut and push the next
    // column right.
    print(QStringLiteral("%1  %2  %3")
              .arg(QStringLiteral("USER ID"), -28)
              .arg(QStringLiteral("SIGN-IN ADDRESS"), -40)
              .arg(QStringLiteral("STATE")));
    for (const auto &account : accounts) {
        print(QStringLiteral("%1  %2  %3")
                  .arg(account.uid, -28)
                  .arg(account.email, -40)
                  .arg(account.disabled ? QStringLiteral("disabled") : QStringLiteral("active")));
    }
    // The count covers every account returned, disabled ones included.
    print(QStringLiteral("%1 account(s).").arg(accounts.size()));
    co_return 0;
}

QCoro::Task<int> AdminConsole::setDisabled(const CommandLine &line, bool disabled)
{
    const QString address = addressOf(line);
    auto admin = identity::embedded::EmbeddedAccountsAdmin::of(workApp().authPointer());
    if (!admin)
        co_return fail(QStringLiteral("the accounts are not kept in the local database"));
    // The same call serves both disable and enable: the flag is passed through unchanged, and only
    // the printed message differs.
    auto change = admin->setDisabled(address, disabled);
    co_await change;
    print(disabled
              ? QStringLiteral("%1 is disabled; its remembered sign-ins are ended.").arg(address)
              : QStringLiteral("%1 is enabled.").arg(address));
    co_return 0;
}

} // namespace zelvanor::admintool
