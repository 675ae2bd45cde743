#pragma once

#include "plugins/document_db/value.h"

#include <QString>

#include <optional>

namespace zelvanor {

// The publish-update dialog's rules: what the two fields start from, their check, and the
// version record a publication writes. Knows no widgets.
class PublishUpdateState
{
public:
    struct Fields
    {
        QString version;
        QString downloadUrl;
    };

    // The fields from the stored record (none when it does not exist): its version, else empty;
    // its address, else the default. A value that is not a text fails like a failed read.
    static Fields fieldsFrom(const std::optional<docdb::Map> &record,
                             const QString &defaultDownloadUrl);
    // The same field check for both: a blank text is "مطلوب".
    static std::optional<QString> validateField(const QString &text);
    // Exactly the three keys, trimmed, with the server's time of publication.
    static docdb::Map recordToWrite(const QString &version, const QString &downloadUrl);
    static QString publishedToast(const QString &version);

    bool isLoading() const { return m_loading; }
    void loaded() { m_loading = false; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }

private:
    bool m_loading = true;
    bool m_busy = false;
};

} // namespace zelvanor
