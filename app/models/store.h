#pragma once

#include "plugins/document_db/snapshot.h"

#include <QString>

namespace zelvanor {

// One shop: a document of `stores`, whose id is its manager's user id.
struct Store
{
    QString id;
    QString storeName;
    QString ownerName;
    QString managerUsername; // as typed when the account was created
    QString ownerPhone;      // as typed; the manager's sign-in address is built from its digits
    QString email;           // a contact address only
    QString whatsapp;        // empty until the manager sets it

    static Store fromDoc(const docdb::DocumentSnapshot &document);
    // Every key, with createdAt as the server's time and createdBy the creating administrator.
    docdb::Map toDoc(const QString &createdBy) const;

    bool operator==(const Store &) const = default;
};

} // namespace zelvanor
