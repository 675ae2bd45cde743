#pragma once

#include "plugins/url_opener/url_opener.h"

#include <QList>
#include <QUrl>

#include <stdexcept>

namespace zelvanor::testing {

// Records every link handed to it; answers with the scheme's verdict or throws.
class RecordingUrlOpener : public urlopener::UrlOpener
{
public:
    QCoro::Task<bool> open(QUrl url) override
    {
        opened.append(url);
        if (throwFor == url.scheme())
            throw std::runtime_error("cannot open");
        co_return acceptedSchemes.contains(url.scheme());
    }

    QList<QUrl> opened;
    QStringList acceptedSchemes;
    QString throwFor;
};

} // namespace zelvanor::testing
