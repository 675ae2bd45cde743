#include "plugins/document_db/engines/firestore/service_probe.h"

#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <grpcpp/create_channel.h>

#include <QCoro/QCoroFuture>
#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

namespace zelvanor::docdb::firestore {

namespace {

// A handshake with a live service takes milliseconds (a few hundred over TLS far away, more
// on a loaded machine).
constexpr auto kConnectWait = std::chrono::milliseconds(5000);
// How long a probe that found the service up stands for the ones after it.
constexpr qint64 kUpStandsMs = 2000;

qint64 steadyMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed() + 1;
}

} // namespace

ServiceProbe::ServiceProbe(std::string target,
                           std::shared_ptr<grpc::ChannelCredentials> credentials)
    : m_target(std::move(target)), m_credentials(std::move(credentials))
{
}

bool ServiceProbe::connects() const
{
    grpc::ChannelArguments args;
    // A channel of its own: never one of the client's shared connections.
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    auto channel = grpc::CreateCustomChannel(m_target, m_credentials, args);
    const auto deadline = std::chrono::system_clock::now() + kConnectWait;
    for (auto state = channel->GetState(true); state != GRPC_CHANNEL_READY;
         state = channel->GetState(true)) {
        // Refused outright: gone, no need to wait.
        if (state == GRPC_CHANNEL_TRANSIENT_FAILURE || state == GRPC_CHANNEL_SHUTDOWN)
            return false;
        if (!channel->WaitForStateChange(state, deadline))
            return false;
    }
    return true;
}

QCoro::Task<bool> ServiceProbe::reachable()
{
    if (m_upAt && steadyMs() - m_upAt < kUpStandsMs)
        co_return true;
    std::shared_ptr<ServiceProbe> self = shared_from_this();
    const bool mine = !m_running;
    if (mine)
        m_running = QtConcurrent::run(&callPool(), [self]() { return self->connects(); });
    QFuture<bool> running = *m_running;
    const bool up = co_await running;
    if (!mine)
        co_return up;
    m_running.reset();
    if (up) {
        m_upAt = steadyMs();
        co_return true;
    }
    m_upAt = 0;
    const auto listeners = m_lostListeners;
    for (const auto &[id, listener] : listeners)
        listener();
    co_return false;
}

Subscription ServiceProbe::watchLost(std::function<void()> onLost)
{
    const quint64 id = ++m_nextListener;
    m_lostListeners.emplace(id, std::move(onLost));
    std::weak_ptr<ServiceProbe> weak = weak_from_this();
    return Subscription([weak, id]() {
        if (auto probe = weak.lock())
            probe->m_lostListeners.erase(id);
    });
}

} // namespace zelvanor::docdb::firestore
