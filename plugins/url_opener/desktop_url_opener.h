#pragma once

#include "plugins/url_opener/url_opener.h"

namespace zelvanor::urlopener {

// Qt's desktop services: the freedesktop handlers on Linux, the shell on Windows.
class DesktopUrlOpener : public UrlOpener
{
public:
    QCoro::Task<bool> open(QUrl url) override;
};

} // namespace zelvanor::urlopener
