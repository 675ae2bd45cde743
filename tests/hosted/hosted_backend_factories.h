#pragma once

#include "plugins/document_db/database_factory.h"
#include "plugins/document_db/engines/firestore/firestore_engine.h"
#include "plugins/identity/auth_factory.h"

#include <memory>

namespace zelvanor::testing {

// Every backend app's database: the hosted engine with these settings.
class HostedDatabases : public docdb::DatabaseFactory
{
public:
    explicit HostedDatabases(docdb::firestore::FirestoreSettings settings)
        : m_settings(std::move(settings))
    {
    }
    std::shared_ptr<docdb::DatabaseEngine> create(const backend::AppConfig &) override
    {
        return std::make_shared<docdb::firestore::FirestoreEngine>(m_settings);
    }

private:
    docdb::firestore::FirestoreSettings m_settings;
};

// For programs that sign nobody in.
class NoIdentities : public identity::AuthFactory
{
public:
    std::shared_ptr<identity::Auth> create(const backend::AppConfig &) override { return {}; }
};

} // namespace zelvanor::testing
