#pragma once

#include "plugins/backend_core/backend_options.h"
#include "plugins/document_db/database_engine.h"

#include <memory>

namespace zelvanor::docdb {

inline constexpr const char *kPluginName = "document_db";

// The document-database plug-in's service: builds the engine of one backend app.
class DatabaseFactory
{
public:
    virtual ~DatabaseFactory() = default;
    virtual std::shared_ptr<DatabaseEngine> create(const backend::AppConfig &config) = 0;
};

} // namespace zelvanor::docdb
