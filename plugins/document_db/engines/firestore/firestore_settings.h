#pragma once

#include "plugins/backend_core/backend_options.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace zelvanor::docdb::firestore {

// Where and as whom the engine talks to the service.
struct FirestoreSettings
{
    enum class Credentials {
        SignedInUser,  // the app's user's ID token; no authorization when nobody is signed in
        EmulatorOwner, // "Bearer owner": the emulator's administrator, past every rule
    };

    QString projectId;
    QString databaseId = QStringLiteral("(default)");
    QString host = QStringLiteral("firestore.googleapis.com:443");
    bool useTls = true;
    Credentials credentials = Credentials::SignedInUser;
    std::function<QCoro::Task<QString>()> idToken;
    // Where the local caches live (a file per project and user); empty: no local cache.
    QString cacheFolder;

    // Production, or the emulator named by FIRESTORE_EMULATOR_HOST (plaintext); the cache under
    // the user's local data folder.
    static FirestoreSettings fromConfig(const backend::AppConfig &config);
};

} // namespace zelvanor::docdb::firestore
