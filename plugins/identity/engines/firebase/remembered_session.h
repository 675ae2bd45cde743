#pragma once

#include <QString>

#include <optional>

namespace zelvanor::identity::firebase {

// The default app's sign-in kept across restarts: who, and the refresh token that renews the
// session. The file is readable by its owner only; the token is never logged.
struct RememberedSession
{
    QString uid;
    QString email;
    QString refreshToken;

    // Blocking file work: called off the GUI thread.
    static std::optional<RememberedSession> load(const QString &file);
    static bool save(const QString &file, const RememberedSession &session);
    static void forget(const QString &file);
};

} // namespace zelvanor::identity::firebase
