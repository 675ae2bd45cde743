/*
 * Builds one backend app's embedded identity options: its database file, whether it remembers
 * sign-in, and a cooldown that the environment may override.
 */
#include "plugins/identity/engines/embedded/embedded_auth_options.h"

#include "plugins/backend_core/backend_options.h"

namespace zelvanor::identity::embedded {

EmbeddedAuthOptions EmbeddedAuthOptions::forApp(const backend::AppConfig &config)
{
    EmbeddedAuthOptions options;
    options.databaseFile = backend::embeddedDatabaseFile(config.options);
    options.remembersSignIn = config.isDefaultApp;
    // A missing, non-numeric, zero or negative value leaves the default cooldown of 30000 ms in
    // place.
    bool valid = false;
    const qint64 cooldown = qEnvironmentVariable("ZELVANOR_SIGNIN_COOLDOWN_MS").toLongLong(&valid);
    if (valid && cooldown > 0)
        options.cooldownMs = cooldown;
    return options;
}

} // namespace zelvanor::identity::embedded
