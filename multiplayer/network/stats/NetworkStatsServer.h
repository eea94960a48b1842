#pragma once

#include "framework/core/network/INetworkServer.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/DelegateList.h"
#include "multiplayer/network/stats/NetworkStatsBase.h"

#include <vector>

namespace Orvane::Network {

/// A server that measures its traffic and, over a transport that cannot measure latency, stamps its clients with its
/// clock every `SendStatusMessageInterval` seconds.
class NetworkStatsServer : public NetworkStatsBase,
                           public INetworkServer,
                           public INetworkServerDelegate,
                           public Utils::IUpdateable {
public:
    static constexpr int DefaultSendStatusMessageInterval = 10;

    /// Without a scheduler it never stamps.
    NetworkStatsServer(std::shared_ptr<INetworkServer> server, std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    /// Lets go of the wrapped server, which may outlive the wrapper.
    ~NetworkStatsServer() override;

    int SendStatusMessageInterval = DefaultSendStatusMessageInterval;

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
        return CreateCountedMessage(data);
    }
    /// Stops and disposes the wrapped server.
    void Dispose() override;

    [[nodiscard]] const std::shared_ptr<INetworkServer>& Server() const { return m_server; }

    void OnServerStarted() override;
    void OnServerStopped() override;
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;
    using NetworkStatsBase::OnMessageReceived;

    /// Sends the latency stamp, past the counters.
    void Update() override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    std::shared_ptr<INetworkServer> m_server;
    DelegateList<INetworkServerDelegate> m_delegates;
    std::vector<std::uint8_t> m_clients;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

} // namespace Orvane::Network
