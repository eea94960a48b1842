#pragma once

#include "framework/core/network/INetworkClient.h"
#include "multiplayer/network/DelegateList.h"
#include "multiplayer/network/local/ILocalNetworkServer.h"

namespace Orvane::Network {

/// A client of an in-process server. Everything happens inside the calls: connecting announces at once, and a message
/// is delivered inside its `Send`.
class LocalNetworkClient : public INetworkClient {
public:
    explicit LocalNetworkClient(std::shared_ptr<ILocalNetworkServer> server);
    ~LocalNetworkClient() override;

    [[nodiscard]] std::uint8_t ClientId() const override { return m_clientId; }
    [[nodiscard]] bool Connected() const override { return m_connected; }
    /// Registers with the server even while it is stopped; the server's `Start` then connects the client.
    void Connect() override;
    void Disconnect() override;

    void AddDelegate(INetworkClientDelegate* dlg) override;
    void RemoveDelegate(INetworkClientDelegate* dlg) override { m_delegates.Remove(dlg); }
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { m_receiver = receiver; }

    [[nodiscard]] int GetDelay(int) const override { return 0; }
    [[nodiscard]] bool LatencySupported() const override { return false; }
    [[nodiscard]] int Latency() const override { return -1; }

    /// Goes nowhere while the client is not connected.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Dispose() override;

    void OnLocalMessageReceived(ILocalNetworkMessage& msg);
    void OnServerStarted();
    void OnServerStopped();
    /// Tells the delegates, then disconnects.
    void OnServerFailed(const Base::Error& err);

private:
    Support::Ref<INetworkMessageReceiver> m_receiver;
    DelegateList<INetworkClientDelegate> m_delegates;
    std::shared_ptr<ILocalNetworkServer> m_server;
    std::uint8_t m_clientId = 0;
    bool m_connected = false;
};

} // namespace Orvane::Network
