#pragma once

#include "engine/subscription.h"

#include <grpcpp/security/credentials.h>
#include <grpcpp/support/channel_arguments.h>

#include <QCoro/QCoroTask>
#include <QFuture>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zelvanor::docdb::firestore {

// Whether the service can be reached, told by a connection rather than by how long an answer
// takes (a busy service answers late on a live connection): a fresh connection's handshake,
// which the service's transport completes at once however busy the service is, and which a
// service that is gone, frozen or cut off (its packets dropped) never completes. A new
// connection carries no pings, so probing never runs into the service's ping limit.
class ServiceProbe : public std::enable_shared_from_this<ServiceProbe>
{
public:
    ServiceProbe(std::string target, std::shared_ptr<grpc::ChannelCredentials> credentials);

    // True when a connection was made within a few seconds. Callers at the same time share
    // one probe, and a probe that found the service up a moment ago stands for the next.
    QCoro::Task<bool> reachable();
    // Told, on the thread that awaited the probe, each time one finds the service out of
    // reach: calls still waiting on the old connection will not hear back soon.
    Subscription watchLost(std::function<void()> onLost);

private:
    bool connects() const;

    std::string m_target;
    std::shared_ptr<grpc::ChannelCredentials> m_credentials;
    std::optional<QFuture<bool>> m_running;
    qint64 m_upAt = 0; // when a probe last found the service up (steady clock, ms)
    std::map<quint64, std::function<void()>> m_lostListeners;
    quint64 m_nextListener = 0;
};

} // namespace zelvanor::docdb::firestore
