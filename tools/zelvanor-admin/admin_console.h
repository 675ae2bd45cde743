#pragma once

#include "tools/zelvanor-admin/command_line.h"

#include <QCoro/QCoroTask>

#include <cstdio>

namespace zelvanor::backend {
class Backend;
class BackendApp;
} // namespace zelvanor::backend

namespace zelvanor::admintool {

// The sign-in address of a phone: its ASCII digits, "@" and the deployment's pseudo-domain.
QString signInAddressOfPhone(const QString &phone);

// The console's commands over the backend's plug-ins. Output goes to out, failures to err;
// the result is the program's exit code.
class AdminConsole
{
public:
    AdminConsole(backend::Backend &backend, FILE *out, FILE *err);

    // Never throws.
    QCoro::Task<int> run(CommandLine line);

private:
    QCoro::Task<int> createAdmin(const CommandLine &line);
    QCoro::Task<int> resetPassword(const CommandLine &line);
    QCoro::Task<int> listAccounts();
    QCoro::Task<int> setDisabled(const CommandLine &line, bool disabled);

    // A secondary app for one command: it never remembers a sign-in.
    backend::BackendApp &workApp();
    QString addressOf(const CommandLine &line) const;
    void print(const QString &text) const;
    int fail(const QString &text) const;

    backend::Backend &m_backend;
    FILE *m_out;
    FILE *m_err;
    QString m_workAppName;
};

} // namespace zelvanor::admintool
