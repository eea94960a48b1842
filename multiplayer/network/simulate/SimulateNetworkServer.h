#pragma once

#include "multiplayer/network/NetworkDecorators.h"
#include "multiplayer/network/simulate/SimulateNetworkBase.h"

namespace Orvane::Network {

/// A server behind simulated network conditions. Its clock advances only when its owner calls `Update`, so without that
/// it holds back every message that has a delay.
class SimulateNetworkServer : public SimulateNetworkBase, public NetworkServerDecorator {
public:
    explicit SimulateNetworkServer(std::shared_ptr<INetworkServer> server);

    /// Drops what is held only when the wrapped server is stopped.
    void Start() override;
    void Stop() override;
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { SetReceiver(receiver); }

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateSimulatedMessage(data);
    }
    /// Stops the wrapped server and lets go of it, without disposing it.
    void Dispose() override;

    using NetworkServerDecorator::OnMessageReceived;
    using SimulateNetworkBase::OnMessageReceived;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;
};

} // namespace Orvane::Network
