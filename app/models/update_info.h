#pragma once

#include <QString>

namespace zelvanor {

// The answer of an update check; never stored.
struct UpdateInfo
{
    bool hasUpdate = false;
    QString latestVersion;
    QString downloadUrl; // may be empty
};

} // namespace zelvanor
