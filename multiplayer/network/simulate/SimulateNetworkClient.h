#pragma once

#include "multiplayer/network/NetworkDecorators.h"
#include "multiplayer/network/simulate/SimulateNetworkBase.h"

namespace Orvane::Network {

class LocalNetworkServer;

/// A client behind simulated network conditions. Its clock runs on the scheduler it is given. Connection events and
/// errors pass at once; only messages wait.
class SimulateNetworkClient : public SimulateNetworkBase, public NetworkClientDecorator {
public:
    SimulateNetworkClient(std::shared_ptr<INetworkClient> client, std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    /// Wraps a new in-process client of the server.
    SimulateNetworkClient(std::shared_ptr<LocalNetworkServer> server,
                          std::shared_ptr<Utils::IUpdateScheduler> scheduler);

    /// Drops what is held only when the wrapped client is not connected, or is leaving.
    void Connect() override;
    /// Drops what is held, and from then until the next `Connect`, or the next connection that the wrapped client
    /// announces, whatever the wrapped client still receives, so that a reliable stream never goes on past a message
    /// that was dropped.
    void Disconnect() override;
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { SetReceiver(receiver); }

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateSimulatedMessage(data);
    }
    /// Leaves the scheduler; the wrapped client stays as it is.
    void Dispose() override { LeaveScheduler(); }

    /// A connection that the wrapped client makes after a `Disconnect` that it did not act on begins a stream of its
    /// own, which is handed on from its first message.
    void OnClientConnected() override;
    using NetworkClientDecorator::OnMessageReceived;
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    bool m_disconnected = false;
};

} // namespace Orvane::Network
