#pragma once

#include "plugins/url_opener/url_opener.h"

namespace zelvanor::urlopener {

// Qt's desktop services: the freedesktop handlers on Linux.
class DesktopUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};

} // namespace zelvanor::urlopener
