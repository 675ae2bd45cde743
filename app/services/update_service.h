#pragma once

#include "app/models/update_info.h"

#include <QCoro/QCoroTask>

namespace zelvanor {

// Is a newer version published (app_config/version) than the one running?
class UpdateService
{
public:
    // Reads the published record once; a record that is missing or has no latestVersion means
    // no update. Raises the database's failures, and a read failure for keys that are not texts.
    QCoro::Task<UpdateInfo> checkForUpdate() const;

    // The application's version without its build suffix: "1.0.3+4" runs as "1.0.3".
    static QString runningVersion();

private:
    // Dot-separated parts compared as numbers; a part that is not a whole number counts 0.
    static bool isNewer(const QString &candidate, const QString &running);
};

} // namespace zelvanor
