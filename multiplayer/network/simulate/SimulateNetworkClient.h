#pragma once

#include "framework/core/network/INetworkClient.h"
#include "multiplayer/network/DelegateList.h"
#include "multiplayer/network/simulate/SimulateNetworkBase.h"

namespace Orvane::Network {

class LocalNetworkServer;

/// A client behind simulated network conditions. Its clock runs on the scheduler it is given. Connection events and
/// errors pass at once; only messages wait.
class SimulateNetworkClient : public SimulateNetworkBase, public INetworkClient, public INetworkClientDelegate {
public:
    SimulateNetworkClient(std::shared_ptr<INetworkClient> client, std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    /// Wraps a new in-process client of the server.
    SimulateNetworkClient(std::shared_ptr<LocalNetworkServer> server,
                          std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    /// Lets go of the wrapped client, which may outlive the wrapper.
    ~SimulateNetworkClient() override;

    [[nodiscard]] std::uint8_t ClientId() const override { return m_client->ClientId(); }
    [[nodiscard]] bool Connected() const override { return m_client->Connected(); }
    void Connect() override;
    void Disconnect() override;

    void AddDelegate(INetworkClientDelegate* dlg) override;
    void RemoveDelegate(INetworkClientDelegate* dlg) override { m_delegates.Remove(dlg); }
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { SetReceiver(receiver); }

    [[nodiscard]] int GetDelay(int networkTimestamp) const override { return m_client->GetDelay(networkTimestamp); }
    [[nodiscard]] bool LatencySupported() const override { return m_client->LatencySupported(); }
    [[nodiscard]] int Latency() const override { return m_client->Latency(); }

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateSimulatedMessage(data);
    }
    /// Leaves the scheduler; the wrapped client stays as it is.
    void Dispose() override { LeaveScheduler(); }

    [[nodiscard]] const std::shared_ptr<INetworkClient>& Client() const { return m_client; }

    void OnClientRegistered(INetworkClient&) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;
    using SimulateNetworkBase::OnMessageReceived;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    std::shared_ptr<INetworkClient> m_client;
    DelegateList<INetworkClientDelegate> m_delegates;
};

} // namespace Orvane::Network
