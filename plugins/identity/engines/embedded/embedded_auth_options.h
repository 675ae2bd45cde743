#pragma once

#include <QString>

#include <functional>

namespace zelvanor::backend {
struct AppConfig;
}

namespace zelvanor::identity::embedded {

// How one embedded identity client is set up.
struct EmbeddedAuthOptions
{
    QString databaseFile;
    // Only the default app remembers its signed-in user across restarts.
    bool remembersSignIn = false;
    // Where the remembered sign-in lives; empty: the user's config folder.
    QString configFolder;
    // Failed sign-ins of one address before it is refused for a cooling period; each further
    // period doubles the last one.
    int failuresBeforeCooldown = 5;
    qint64 cooldownMs = 30000;
    qint64 maximumCooldownMs = 3600000;
    // Milliseconds since the epoch; empty: the system clock. Called on the worker thread.
    std::function<qint64()> clock;

    // The options of one backend app; ZELVANOR_SIGNIN_COOLDOWN_MS overrides the cooldown.
    static EmbeddedAuthOptions forApp(const backend::AppConfig &config);
};

} // namespace zelvanor::identity::embedded
