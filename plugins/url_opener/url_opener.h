#pragma once

#include <QUrl>

#include <QCoro/QCoroTask>

namespace zelvanor::urlopener {

inline constexpr const char *kPluginName = "url_opener";

// Opens a link or a local file in the application registered for it.
//
//   const bool opened = co_await AppServices::urlOpener().open(url);
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Whether the system opened it: false for an invalid URL, a missing local file or a scheme
    // no application is registered for. Completes on the calling (GUI) thread.
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

} // namespace zelvanor::urlopener
