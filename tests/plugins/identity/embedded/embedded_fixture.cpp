/*
 * Builds embedded engines over a test folder and gives tests raw access to the files those engines
 * leave. Every engine made from one EmbeddedFolder shares the same database file and config
 * folder. Only default apps are told to remember their sign-in. An optional shared clock lets
 * tests move time for every engine at once. makeEmbeddedAuth does the same over a plain folder
 * path for the conformance suite.
 */
#include "tests/plugins/identity/embedded/embedded_fixture.h"

#include "tests/plugins/identity/conformance/auth_conformance.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace zelvanor::identity::testing {

embedded::EmbeddedAuthOptions EmbeddedFolder::options(bool isDefaultApp) const
{
    embedded::EmbeddedAuthOptions options;
    options.databaseFile = databaseFile();
    options.remembersSignIn = isDefaultApp;
    options.configFolder = configFolder();
    // The lambda holds its own copy of the shared pointer, so the counter outlives the folder
    // object and each call reads the value as last advanced.
    if (clock)
        options.clock = [clock = clock] { return clock->load(); };
    return options;
}

std::shared_ptr<embedded::EmbeddedAuth> EmbeddedFolder::make(bool isDefaultApp) const
{
    return std::make_shared<embedded::EmbeddedAuth>(options(isDefaultApp));
}

QStringList EmbeddedFolder::sessionFiles() const
{
    // A missing sessions folder yields an empty list.
    QDir folder(QDir(configFolder()).filePath(QStringLiteral("identity-sessions")));
    QStringList files;
    for (const QString &name : folder.entryList(QDir::Files))
        files.append(folder.filePath(name));
    return files;
}

std::shared_ptr<embedded::EmbeddedAuth> makeEmbeddedAuth(const QString &folder, bool isDefaultApp)
{
    embedded::EmbeddedAuthOptions options;
    options.databaseFile = QDir(folder).filePath(QStringLiteral("zelvanor.sqlite"));
    options.remembersSignIn = isDefaultApp;
    options.configFolder = QDir(folder).filePath(QStringLiteral("config"));
    return std::make_shared<embedded::EmbeddedAuth>(options);
}

void disableEmbeddedAccount(const QString &folder, const QString &email)
{
    // A secondary engine is used, so disabling leaves no remembered sign-in of its own.
    auto admin = embedded::EmbeddedAccountsAdmin::of(makeEmbeddedAuth(folder, false));
    ASSERT_TRUE(admin);
    ASSERT_TRUE(runAuth(admin->setDisabled(email, true)).value);
}

qint64 countRows(const QString &databaseFile, const char *sql)
{
    sqlite3 *db = nullptr;
    // Stays -1 when the file cannot be opened, the statement fails to prepare, or it yields no
    // row.
    qint64 count = -1;
    // Opened read-only without the create flag, so a missing file is not created and reads as -1.
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        // sqlite3_finalize accepts a statement left null by a failed prepare.
        sqlite3_finalize(statement);
    }
    // Closed on every path, since sqlite3_open_v2 can hand back a handle even when opening fails;
    // closing null does nothing.
    sqlite3_close(db);
    return count;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zelvanor::identity::testing
