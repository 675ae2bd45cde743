#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zelvanor::identity::embedded {

// The remembered sign-in of one data folder: a file of mode 0600 in the user's config folder,
// named after a digest of the database path, so two data folders never share a user.
class SessionFile
{
public:
    SessionFile(const QString &configFolder, const QString &databaseFile);

    const QString &path() const { return m_path; }
    std::optional<QByteArray> read() const;
    void write(const QByteArray &token) const; // throws AuthError (Internal)
    void remove() const;

    // The user's config folder (QStandardPaths::AppConfigLocation, honouring XDG_CONFIG_HOME).
    static QString defaultConfigFolder();

private:
    QString m_path;
};

} // namespace zelvanor::identity::embedded
