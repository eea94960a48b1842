#pragma once

#include "framework/core/network/INetworkClient.h"
#include "framework/core/network/INetworkServer.h"
#include "multiplayer/network/DelegateList.h"

#include <memory>

namespace Orvane::Network {

/// What a server that wraps another shares with the other wrappers: the calls it does not change go through to the
/// wrapped server, and the wrapped server's news reaches the wrapper's own delegates. From construction to destruction
/// the wrapper is the wrapped server's delegate and `receiver` is its receiver.
class NetworkServerDecorator : public INetworkServer, public INetworkServerDelegate {
public:
    NetworkServerDecorator(std::shared_ptr<INetworkServer> server, INetworkMessageReceiver& receiver);
    /// Lets go of the wrapped server, which may outlive the wrapper.
    ~NetworkServerDecorator() override;

    [[nodiscard]] bool Running() const override { return m_server->Running(); }
    [[nodiscard]] std::string Id() const override { return m_server->Id(); }
    void Fail(const Base::Error& err) override { m_server->Fail(err); }
    void DisconnectClient(std::uint8_t clientId) override { m_server->DisconnectClient(clientId); }

    /// A delegate added to a running server is not told so.
    void AddDelegate(INetworkServerDelegate* dlg) override { m_delegates.Add(dlg); }
    void RemoveDelegate(INetworkServerDelegate* dlg) override { m_delegates.Remove(dlg); }

    [[nodiscard]] int GetTimestamp() const override { return m_server->GetTimestamp(); }
    [[nodiscard]] bool LatencySupported() const override { return m_server->LatencySupported(); }

    [[nodiscard]] const std::shared_ptr<INetworkServer>& Server() const { return m_server; }

    void OnServerStarted() override;
    void OnServerStopped() override;
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    /// The wrapper announces a message once its own receiver has had it.
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;

protected:
    void AnnounceMessage(const NetworkMessageData& data);

    std::shared_ptr<INetworkServer> m_server;
    DelegateList<INetworkServerDelegate> m_delegates;
};

/// The same for a client that wraps another. A delegate is told at once that it is registered with the wrapper.
class NetworkClientDecorator : public INetworkClient, public INetworkClientDelegate {
public:
    NetworkClientDecorator(std::shared_ptr<INetworkClient> client, INetworkMessageReceiver& receiver);
    /// Lets go of the wrapped client, which may outlive the wrapper.
    ~NetworkClientDecorator() override;

    [[nodiscard]] std::uint8_t ClientId() const override { return m_client->ClientId(); }
    [[nodiscard]] bool Connected() const override { return m_client->Connected(); }

    void AddDelegate(INetworkClientDelegate* dlg) override;
    void RemoveDelegate(INetworkClientDelegate* dlg) override { m_delegates.Remove(dlg); }

    [[nodiscard]] int GetDelay(int networkTimestamp) const override { return m_client->GetDelay(networkTimestamp); }
    [[nodiscard]] bool LatencySupported() const override { return m_client->LatencySupported(); }
    [[nodiscard]] int Latency() const override { return m_client->Latency(); }

    [[nodiscard]] const std::shared_ptr<INetworkClient>& Client() const { return m_client; }

    void OnClientRegistered(INetworkClient&) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    /// The wrapper announces a message once its own receiver has had it.
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;

protected:
    void AnnounceMessage(const NetworkMessageData& data);

    std::shared_ptr<INetworkClient> m_client;
    DelegateList<INetworkClientDelegate> m_delegates;
};

} // namespace Orvane::Network
