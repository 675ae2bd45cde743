#pragma once

#include "plugins/identity/engines/embedded/embedded_accounts_admin.h"
#include "plugins/identity/engines/embedded/embedded_auth.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace zelvanor::identity::testing {

// The embedded engine on a temporary data folder, with its own config folder.
struct EmbeddedFolder
{
    QTemporaryDir dir;
    std::shared_ptr<std::atomic<qint64>> clock; // set: the engines run on this clock

    QString databaseFile() const { return dir.filePath(QStringLiteral("zelvanor.sqlite")); }
    QString configFolder() const { return dir.filePath(QStringLiteral("config")); }
    embedded::EmbeddedAuthOptions options(bool isDefaultApp) const;
    std::shared_ptr<embedded::EmbeddedAuth> make(bool isDefaultApp) const;
    // The remembered sign-in files of this folder's database.
    QStringList sessionFiles() const;
};

std::shared_ptr<embedded::EmbeddedAuth> makeEmbeddedAuth(const QString &folder, bool isDefaultApp);
void disableEmbeddedAccount(const QString &folder, const QString &email);

// Raw reads of the file, for checks the engine's interface does not offer.
qint64 countRows(const QString &databaseFile, const char *sql);
QByteArray fileBytes(const QString &path); // empty when missing

} // namespace zelvanor::identity::testing
