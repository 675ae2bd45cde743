#pragma once

#include "plugins/backend_core/backend_options.h"

#include <QString>

namespace zelvanor::identity::firebase {

// Where one app's identity client talks to and where it remembers its session.
struct FirebaseAuthOptions
{
    QString apiKey;
    QString emulatorHost; // "127.0.0.1:9099" for the Auth emulator; empty: production
    // The default app's remembered sign-in (mode 0600); empty: remember nothing.
    QString sessionFile;

    // Production, or the emulator named by FIREBASE_AUTH_EMULATOR_HOST. Only the default app
    // remembers its session, in the user's config folder.
    static FirebaseAuthOptions forApp(const backend::AppConfig &config);

    QString identityToolkitUrl(const QString &method) const; // "accounts:signUp", ...
    QString secureTokenUrl() const;
};

} // namespace zelvanor::identity::firebase
