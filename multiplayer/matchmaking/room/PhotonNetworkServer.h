#pragma once

#include "framework/core/network/INetworkServer.h"
#include "multiplayer/matchmaking/room/PhotonNetworkBase.h"
#include "multiplayer/network/DelegateList.h"

namespace Orvane::Network {

class PhotonNetworkClient;

/// The server side of the room transport: it claims the room, hears every player who comes or goes, and takes in what
/// the room's players send it. It never reconnects by itself.
class PhotonNetworkServer : public PhotonNetworkBase, public INetworkServer {
public:
    static constexpr std::string_view ServerIdRoomProperty = "server";

    /// A client in the same process, which makes the connection local.
    Host::Ref<PhotonNetworkClient> LocalPhotonClient;

    [[nodiscard]] bool Running() const override { return m_state == ConnState::Connected; }
    /// The room's name, empty outside a room.
    [[nodiscard]] std::string Id() const override;
    void Start() override { DoConnect(); }
    void Stop() override { DoDisconnect(); }
    /// Tells every member of the room, and the local client, then goes on running.
    void Fail(const Base::Error& err) override;
    /// The room service lets only a member itself leave its room, and admits only the players matched into it: a
    /// member stays until it leaves.
    void DisconnectClient(std::uint8_t) override {}

    void AddDelegate(INetworkServerDelegate* dlg) override { m_delegates.Add(dlg); }
    void RemoveDelegate(INetworkServerDelegate* dlg) override { m_delegates.Remove(dlg); }
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { m_receiver = receiver; }

    [[nodiscard]] int GetTimestamp() const override;
    [[nodiscard]] bool LatencySupported() const override { return true; }

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return PhotonNetworkBase::CreateMessage(data);
    }
    void SendNetworkMessage(const NetworkMessageData& data, const IO::Bytes& body) override;
    void Dispose() override { PhotonNetworkBase::Dispose(); }

    [[nodiscard]] std::uint8_t ClientId() const;
    [[nodiscard]] bool HasLocalPhotonClient() const { return static_cast<bool>(LocalPhotonClient); }
    /// The actor that claimed the room, or 0.
    [[nodiscard]] static int PhotonPlayerId(const IRoomClient& room);

    void OnMemberJoined(const RoomPlayer& player) override;
    void OnMemberLeft(const RoomPlayer& player) override;
    using PhotonNetworkBase::OnDisconnected;

protected:
    void DoConnect() override;
    [[nodiscard]] bool IsRecoverableDisconnectCause(DisconnectCause) const override { return false; }
    void OnNetworkError(const Base::Error& error) override;
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void ProcessOnEventReceived(std::uint8_t code, const RoomEventContent& content, int sender) override;
    /// The server sends failure notices; it believes none.
    [[nodiscard]] bool AcceptsFailureFrom(int) const override { return false; }

private:
    DelegateList<INetworkServerDelegate> m_delegates;
    Support::Ref<INetworkMessageReceiver> m_receiver;
};

} // namespace Orvane::Network
