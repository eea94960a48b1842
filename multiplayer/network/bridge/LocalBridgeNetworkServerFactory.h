#pragma once

#include "multiplayer/network/BaseNetworkFactories.h"
#include "multiplayer/network/bridge/LocalBridgeNetworkServer.h"
#include "support/Exceptions.h"

namespace Orvane::Network {

/// Makes bridges over a server of each of its two factories; the second must make in-process servers.
class LocalBridgeNetworkServerFactory : public BaseNetworkServerFactory<LocalBridgeNetworkServer> {
public:
    LocalBridgeNetworkServerFactory(std::shared_ptr<INetworkServerFactory> networkFactory,
                                    std::shared_ptr<INetworkServerFactory> localFactory,
                                    ServerDelegates delegates = std::nullopt)
        : BaseNetworkServerFactory(std::move(delegates)), m_networkFactory(std::move(networkFactory)),
          m_localFactory(std::move(localFactory)) {}

protected:
    /// Throws `InvalidCastException` when the local factory makes another kind of server.
    std::shared_ptr<LocalBridgeNetworkServer> DoCreate() override {
        auto network = m_networkFactory->Create();
        auto local = std::dynamic_pointer_cast<ILocalNetworkServer>(m_localFactory->Create());
        if (!local) {
            throw Support::InvalidCastException("The bridge's local server must be an in-process server.");
        }
        return std::make_shared<LocalBridgeNetworkServer>(std::move(network), std::move(local));
    }

private:
    std::shared_ptr<INetworkServerFactory> m_networkFactory;
    std::shared_ptr<INetworkServerFactory> m_localFactory;
};

} // namespace Orvane::Network
