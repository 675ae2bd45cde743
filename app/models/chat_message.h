#pragma once

#include "plugins/document_db/snapshot.h"

#include <QString>

namespace zelvanor {

// One message of the thread between a shop and the administrator
// (stores/{storeId}/messages); keeps no id and no time.
struct ChatMessage
{
    QString text;
    bool fromAdmin = false;
    QString senderName;
    bool readByAdmin = false;
    bool readByStore = false;

    static ChatMessage fromDoc(const docdb::DocumentSnapshot &document);
    docdb::Map toDoc() const;
};

} // namespace zelvanor
