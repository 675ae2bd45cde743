#pragma once

#include <QUrl>

namespace zelvanor::urlopener {

inline constexpr const char *kPluginName = "url_opener";

// Opens a link or a local file in the application registered for it.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Whether the system opened it; false for a scheme nobody handles.
    virtual bool open(const QUrl &url) = 0;
};

} // namespace zelvanor::urlopener
