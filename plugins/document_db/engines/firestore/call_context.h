#pragma once

#include <grpcpp/client_context.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace zelvanor::docdb::firestore {

// The metadata a request carries: its authorization (when there is one) and where it goes.
using CallHeaders = std::vector<std::pair<std::string, std::string>>;

// How long one call, or one commit carried on the Write stream, may take.
inline constexpr std::chrono::seconds kCallDeadline{60};

enum class Deadline {
    None, // a stream that lives on past any one request
    Call, // a request that must end within kCallDeadline
};

// Readies a context for a request: the same headers on every request, and the deadline when asked.
void prepareContext(grpc::ClientContext &context, const CallHeaders &headers, Deadline deadline);

} // namespace zelvanor::docdb::firestore
