#pragma once

#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/local/ILocalNetworkServer.h"

namespace Orvane::Network {

/// A client of an in-process server. Everything happens inside the calls: connecting announces at once, and a message
/// is delivered inside its `Send`.
class LocalNetworkClient : public NetworkClientBase<> {
public:
    explicit LocalNetworkClient(std::shared_ptr<ILocalNetworkServer> server);
    ~LocalNetworkClient() override;

    [[nodiscard]] std::uint8_t ClientId() const override { return m_clientId; }
    [[nodiscard]] bool Connected() const override { return m_connected; }
    /// Registers with the server even while it is stopped; the server's `Start` then connects the client.
    void Connect() override;
    void Disconnect() override;

    /// A delegate added while connected hears that too.
    void AddDelegate(INetworkClientDelegate* dlg) override;

    [[nodiscard]] int GetDelay(int) const override { return 0; }

    /// Goes nowhere while the client is not connected.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Dispose() override;

    void OnLocalMessageReceived(ILocalNetworkMessage& msg);
    void OnServerStarted();
    void OnServerStopped();
    /// Tells the delegates, then disconnects.
    void OnServerFailed(const Base::Error& err);

private:
    std::shared_ptr<ILocalNetworkServer> m_server;
    std::uint8_t m_clientId = 0;
    bool m_connected = false;
};

} // namespace Orvane::Network
