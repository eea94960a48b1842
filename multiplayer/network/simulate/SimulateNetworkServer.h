#pragma once

#include "framework/core/network/INetworkServer.h"
#include "multiplayer/network/DelegateList.h"
#include "multiplayer/network/simulate/SimulateNetworkBase.h"

namespace Orvane::Network {

/// A server behind simulated network conditions. Its clock advances only when its owner calls `Update`, so without that
/// it holds back every message that has a delay.
class SimulateNetworkServer : public SimulateNetworkBase, public INetworkServer, public INetworkServerDelegate {
public:
    explicit SimulateNetworkServer(std::shared_ptr<INetworkServer> server);
    /// Lets go of the wrapped server, which may outlive the wrapper.
    ~SimulateNetworkServer() override;

    [[nodiscard]] bool Running() const override { return m_server->Running(); }
    [[nodiscard]] std::string Id() const override { return m_server->Id(); }
    void Start() override;
    void Stop() override;
    void Fail(const Base::Error& err) override { m_server->Fail(err); }

    /// A delegate added to a running server is not told so.
    void AddDelegate(INetworkServerDelegate* dlg) override { m_delegates.Add(dlg); }
    void RemoveDelegate(INetworkServerDelegate* dlg) override { m_delegates.Remove(dlg); }
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { SetReceiver(receiver); }

    [[nodiscard]] int GetTimestamp() const override { return m_server->GetTimestamp(); }
    [[nodiscard]] bool LatencySupported() const override { return m_server->LatencySupported(); }

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateSimulatedMessage(data);
    }
    /// Stops the wrapped server and lets go of it, without disposing it.
    void Dispose() override;

    [[nodiscard]] const std::shared_ptr<INetworkServer>& Server() const { return m_server; }

    void OnServerStarted() override;
    void OnServerStopped() override;
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;
    using SimulateNetworkBase::OnMessageReceived;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    std::shared_ptr<INetworkServer> m_server;
    DelegateList<INetworkServerDelegate> m_delegates;
};

} // namespace Orvane::Network
