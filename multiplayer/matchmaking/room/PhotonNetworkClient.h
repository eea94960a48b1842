#pragma once

#include "framework/core/network/INetworkClient.h"
#include "multiplayer/matchmaking/room/PhotonNetworkBase.h"
#include "multiplayer/network/DelegateList.h"

namespace Orvane::Network {

class PhotonNetworkServer;

/// The client side of the room transport: everything it sends goes to the room's server, and only what the server
/// sends is taken in. A connection lost mid-game is joined again by itself.
class PhotonNetworkClient : public PhotonNetworkBase, public INetworkClient {
public:
    /// A server in the same process, which makes the connection local.
    Host::Ref<PhotonNetworkServer> LocalPhotonServer;
    /// For the game; the transport does not read it.
    std::string BackendEnv;

    [[nodiscard]] std::uint8_t ClientId() const override;
    [[nodiscard]] bool Connected() const override { return m_state == ConnState::Connected; }
    void Connect() override { DoConnect(); }
    void Disconnect() override { DoDisconnect(); }

    /// Tells the delegate only of its registration, not of the connection.
    void AddDelegate(INetworkClientDelegate* dlg) override;
    void RemoveDelegate(INetworkClientDelegate* dlg) override { m_delegates.Remove(dlg); }
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { m_receiver = receiver; }

    [[nodiscard]] int GetDelay(int networkTimestamp) const override;
    [[nodiscard]] bool LatencySupported() const override { return true; }
    [[nodiscard]] int Latency() const override;

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return PhotonNetworkBase::CreateMessage(data);
    }
    void SendNetworkMessage(const NetworkMessageData& data, const IO::Bytes& body) override;
    void Dispose() override { PhotonNetworkBase::Dispose(); }

    [[nodiscard]] bool HasLocalPhotonServer() const { return static_cast<bool>(LocalPhotonServer); }
    [[nodiscard]] std::string Region() const;
    [[nodiscard]] std::int64_t TotalDownloadedBytes() const;
    [[nodiscard]] std::int64_t TotalUploadedBytes() const;

    void OnNetworkError(const Base::Error& error) override;
    using PhotonNetworkBase::OnDisconnected;

protected:
    void DoConnect() override;
    [[nodiscard]] bool IsRecoverableDisconnectCause(DisconnectCause cause) const override;
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void ProcessOnEventReceived(std::uint8_t code, const RoomEventContent& content, int sender) override;
    [[nodiscard]] bool AcceptsFailureFrom(int sender) const override;

private:
    /// The actor that the client talks to.
    [[nodiscard]] int ServerTarget() const;

    DelegateList<INetworkClientDelegate> m_delegates;
    Support::Ref<INetworkMessageReceiver> m_receiver;
};

} // namespace Orvane::Network
