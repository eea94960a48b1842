#pragma once

#include "framework/core/serialization/IWriter.h"
#include "multiplayer/network/local/ILocalNetworkServer.h"

namespace Orvane::Network {

/// A message written once into a message of each server: the network one first.
class LocalBridgeNetworkMessage : public ILocalNetworkMessage {
public:
    LocalBridgeNetworkMessage(NetworkMessageData data, std::unique_ptr<INetworkMessage> networkMessage,
                              std::unique_ptr<ILocalNetworkMessage> localMessage);

    [[nodiscard]] std::unique_ptr<IO::IReader> Receive() override { return m_localMessage->Receive(); }
    [[nodiscard]] const NetworkMessageData& Data() const override { return m_data; }
    IO::IWriter& Writer() override { return m_writer; }
    /// The remote clients' first; the in-process ones then hear theirs inside the call.
    void Send() override;

private:
    NetworkMessageData m_data;
    std::unique_ptr<INetworkMessage> m_networkMessage;
    std::unique_ptr<ILocalNetworkMessage> m_localMessage;
    IO::WriterGroup m_writer;
};

/// One server for two sets of clients: remote ones of a network server and in-process ones of a local server, as when
/// the host of a match plays on the same device. Whatever is done to it is done to both; in-process clients may be
/// built on the bridge itself.
///
/// The two servers give ids of their own, so one id can name a remote and an in-process client at once, and a message
/// to that id reaches both.
class LocalBridgeNetworkServer : public ILocalNetworkServer {
public:
    LocalBridgeNetworkServer(std::shared_ptr<INetworkServer> networkServer,
                             std::shared_ptr<ILocalNetworkServer> localServer);

    std::uint8_t OnClientConnecting(LocalNetworkClient& client) override {
        return m_localServer->OnClientConnecting(client);
    }
    void OnClientConnected(LocalNetworkClient& client) override { m_localServer->OnClientConnected(client); }
    void OnClientDisconnected(LocalNetworkClient& client) override { m_localServer->OnClientDisconnected(client); }
    void OnLocalMessageReceived(LocalNetworkClient* origin, ILocalNetworkMessage& msg) override {
        m_localServer->OnLocalMessageReceived(origin, msg);
    }
    [[nodiscard]] std::unique_ptr<ILocalNetworkMessage> CreateLocalMessage(const NetworkMessageData& data) override;

    /// Those of the network server.
    [[nodiscard]] bool Running() const override { return m_networkServer->Running(); }
    [[nodiscard]] std::string Id() const override { return m_networkServer->Id(); }
    void Start() override;
    void Stop() override;
    void Fail(const Base::Error& err) override;
    void DisconnectClient(std::uint8_t clientId) override;

    void AddDelegate(INetworkServerDelegate* dlg) override;
    void RemoveDelegate(INetworkServerDelegate* dlg) override;
    void RegisterReceiver(INetworkMessageReceiver* receiver) override;

    [[nodiscard]] int GetTimestamp() const override { return m_networkServer->GetTimestamp(); }
    [[nodiscard]] bool LatencySupported() const override { return m_networkServer->LatencySupported(); }

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateLocalMessage(data);
    }
    /// Stops, then disposes both servers.
    void Dispose() override;

private:
    std::shared_ptr<INetworkServer> m_networkServer;
    std::shared_ptr<ILocalNetworkServer> m_localServer;
};

} // namespace Orvane::Network
