#pragma once

#include "plugins/url_opener/url_opener.h"

#include <QList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

namespace zelvanor::testing {

// Keeps the links the application asks to open; answers as told.
class RecordingUrlOpener : public urlopener::UrlOpener
{
public:
    QCoro::Task<bool> open(QUrl url) override
    {
        opened.append(url);
        if (onOpen)
            onOpen(url);
        co_return answer;
    }

    QList<QUrl> opened;
    bool answer = true;
    std::function<void(const QUrl &)> onOpen;
};

} // namespace zelvanor::testing
