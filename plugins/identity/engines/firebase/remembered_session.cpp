/*
 * Reads, writes and deletes the remembered sign-in, stored as a compact JSON object with uid,
 * email and refreshToken. load treats anything lacking either a uid or a refresh token as nothing
 * remembered. save writes through QSaveFile, so a reader finds either the old file or the whole
 * new one.
 */
#include "plugins/identity/engines/firebase/remembered_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zelvanor::identity::firebase {

std::optional<RememberedSession> RememberedSession::load(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A malformed body gives an empty object, whose uid reads as empty, so the check below returns
    // nullopt.
    const QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    RememberedSession session{root.value(QStringLiteral("uid")).toString(),
                              root.value(QStringLiteral("email")).toString(),
                              root.value(QStringLiteral("refreshToken")).toString()};
    if (session.uid.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;
    return session;
}

bool RememberedSession::save(const QString &file, const RememberedSession &session)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Owner only, before the token is written into the new file.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QJsonObject root{{QStringLiteral("uid"), session.uid},
                           {QStringLiteral("email"), session.email},
                           {QStringLiteral("refreshToken"), session.refreshToken}};
    out.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (!out.commit())
        return false;
    // The mode is set again on the committed path, so the final file keeps owner-only access after
    // commit. This call's result is save's result.
    return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void RememberedSession::forget(const QString &file)
{
    QFile::remove(file);
}

} // namespace zelvanor::identity::firebase
