#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NetworkDecorators.h"
#include "multiplayer/network/stats/NetworkStatsBase.h"

#include <vector>

namespace Orvane::Network {

/// A server that measures its traffic and, over a transport that cannot measure latency, stamps its clients with its
/// clock every `SendStatusMessageInterval` seconds.
class NetworkStatsServer : public NetworkStatsBase, public NetworkServerDecorator, public Utils::IUpdateable {
public:
    static constexpr int DefaultSendStatusMessageInterval = 10;

    /// Without a scheduler it never stamps.
    NetworkStatsServer(std::shared_ptr<INetworkServer> server, std::shared_ptr<Utils::IUpdateScheduler> scheduler);

    int SendStatusMessageInterval = DefaultSendStatusMessageInterval;

    void Start() override;
    void Stop() override;
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { SetReceiver(receiver); }

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateCountedMessage(data);
    }
    /// Stops and disposes the wrapped server.
    void Dispose() override;

    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    using NetworkServerDecorator::OnMessageReceived;
    using NetworkStatsBase::OnMessageReceived;

    /// Sends the latency stamp, past the counters.
    void Update() override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    std::vector<std::uint8_t> m_clients;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

} // namespace Orvane::Network
