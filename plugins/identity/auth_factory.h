#pragma once

#include "plugins/backend_core/backend_options.h"
#include "plugins/identity/auth.h"

#include <memory>

namespace zelvanor::identity {

inline constexpr const char *kPluginName = "identity";

// The identity plug-in's service: builds the identity client of one backend app.
class AuthFactory
{
public:
    virtual ~AuthFactory() = default;
    virtual std::shared_ptr<Auth> create(const backend::AppConfig &config) = 0;
};

} // namespace zelvanor::identity
