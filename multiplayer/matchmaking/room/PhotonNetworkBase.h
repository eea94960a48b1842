#pragma once

#include "framework/core/base/Error.h"
#include "framework/core/network/DroppedMessages.h"
#include "framework/core/network/INetworkMessage.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "host/scene/Component.h"
#include "multiplayer/matchmaking/room/IRoomClient.h"
#include "multiplayer/matchmaking/room/PhotonNetworkConfig.h"

#include <memory>
#include <vector>

namespace Orvane::Network {

/// The event codes of the room transport beyond the framework's message types.
namespace PhotonMsgType {
/// The server's failure notice; also the first code that no message may use.
inline constexpr std::uint8_t Fail = 199;
inline constexpr std::uint8_t Lowest = 199;
/// The service's own error information.
inline constexpr std::uint8_t ErrorInfo = 251;
} // namespace PhotonMsgType

/// Hears what happens to the room connection itself.
class IPhotonNetworkDelegate : public virtual Support::Object {
public:
    virtual void OnCreatedRoom() = 0;
    virtual void OnPhotonCustomRoomPropertiesChanged(const RoomProperties& changed) = 0;
    /// A connection lost mid-game came back.
    virtual void OnAutoReconnected() = 0;
    virtual void OnConnectingError(DisconnectCause cause) = 0;
    virtual void OnTryReconnect(int attempt, DisconnectCause cause) = 0;
};

class PhotonNetworkBase;

/// A framework message on its way to becoming one event of the room.
class PhotonNetworkMessage : public INetworkMessage {
public:
    /// Throws `ArgumentException` for a type that the room transport keeps for itself.
    PhotonNetworkMessage(const NetworkMessageData& data, PhotonNetworkBase& sender);

    IO::IWriter& Writer() override { return m_writer; }
    void Send() override;

private:
    NetworkMessageData m_data;
    IO::MemoryStream m_stream;
    IO::SystemBinaryWriter m_writer{m_stream};
    Support::Ref<PhotonNetworkBase> m_sender;
};

/// One match is one room of the service. The server is itself a member of the room, which it claims by writing its
/// actor number into the room's "server" property; clients address everything to that actor. A message is one event,
/// whose code is the message type and whose content is the body, compressed.
///
/// This part holds the connection's state, the joining of the room, the reconnection and the events that both sides
/// share. The room client calls it back during its own dispatch, on the main thread.
class PhotonNetworkBase : public Host::Component, public IRoomCallbacks, public Support::IDisposable {
public:
    enum class ConnState { Disconnected, Connecting, Connected, Disconnecting };
    enum class ReconnectionOrigin { FromFailedConnectAttempt, FromFailedRunningConnection };
    enum class ErrorType { ConnectionError, ConnectionLostError, CreateRoomError, JoinRoomError, CustomAuthError };

    /// The largest body that an event may unpack to.
    static constexpr std::size_t MaxMessageSize = 4 * 1024 * 1024;

    std::shared_ptr<PhotonNetworkConfig> Config;

    void Init(std::shared_ptr<PhotonNetworkConfig> config) { Config = std::move(config); }
    /// The process-wide client of the service.
    void SetRoomClient(std::shared_ptr<IRoomClient> room) { m_room = std::move(room); }
    [[nodiscard]] const std::shared_ptr<IRoomClient>& RoomClient() const { return m_room; }
    [[nodiscard]] ConnState State() const { return m_state; }

    void AddPhotonDelegate(IPhotonNetworkDelegate* dlg);
    void RemovePhotonDelegate(IPhotonNetworkDelegate* dlg);

    /// The actor number as a client id; 0 for none, and for one that does not fit a byte.
    [[nodiscard]] static std::uint8_t GetClientId(const RoomPlayer* player);
    [[nodiscard]] std::optional<RoomPlayer> GetPlayer(std::uint8_t id) const;
    [[nodiscard]] std::optional<RoomOptions> PhotonRoomOptions() const;

    [[nodiscard]] virtual std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data);
    virtual void SendNetworkMessage(const NetworkMessageData& data, const IO::Bytes& body) = 0;

    void Dispose() override;
    void Update() override;

    void OnMasterServerReached() override;
    void OnLobbyJoined() override;
    void OnAnyRoomJoinFailed(short code, const std::string& message) override;
    void OnRoomCreated() override;
    void OnRoomCreationFailed(short code, const std::string& message) override;
    void OnRoomJoined() override;
    void OnRoomJoinFailed(short code, const std::string& message) override;
    void OnRoomLeft() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnAuthenticationFailed(const std::string& message) override;
    void OnRoomPropertiesChanged(const RoomProperties& changed) override;
    void OnMemberJoined(const RoomPlayer&) override {}
    void OnMemberLeft(const RoomPlayer&) override {}

protected:
    virtual void DoConnect();
    void DoDisconnect();
    void JoinOrCreateRoom();
    /// What joining a room does, also for a connection to a counterpart in the same process.
    void JoinedRoom();

    [[nodiscard]] virtual bool IsRecoverableDisconnectCause(DisconnectCause cause) const = 0;
    virtual void OnNetworkError(const Base::Error& error) = 0;
    virtual void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) = 0;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected();
    /// A framework message from the sender, still compressed.
    virtual void ProcessOnEventReceived(std::uint8_t code, const RoomEventContent& content, int sender) = 0;
    /// Whether a failure notice from that actor is to be believed.
    [[nodiscard]] virtual bool AcceptsFailureFrom(int sender) const = 0;

    /// The body of a framework event, or nothing for one that is not well formed, which is counted as dropped.
    [[nodiscard]] std::optional<IO::Bytes> Unpack(const RoomEventContent& content);
    [[nodiscard]] static IO::Bytes Pack(const IO::Bytes& body);
    void Raise(std::uint8_t code, const RoomEventContent& content, bool reliable, const RoomEventTargets& targets);
    /// The actor in the room's "server" property, or 0.
    [[nodiscard]] int ServerActor() const;

    std::shared_ptr<IRoomClient> m_room;
    Network::DroppedMessages m_dropped{"Room transport"};
    ConnState m_state = ConnState::Disconnected;

private:
    void OnEventReceived(std::uint8_t code, const RoomEventContent& content, int sender);
    void SubscribeEvents();
    void UnsubscribeEvents();
    void FailedToConnect(DisconnectCause cause);
    void ConnectionLost(DisconnectCause cause);
    void StartReconnection(ReconnectionOrigin origin, DisconnectCause cause);
    void StopReconnection();
    Support::Coroutine Reconnect(DisconnectCause cause);
    template <class Call>
    void NotifyPhotonDelegates(Call call);

    bool m_reconnecting = false;
    int m_reconnectAttempts = 0;
    ReconnectionOrigin m_reconnectionOrigin = ReconnectionOrigin::FromFailedConnectAttempt;
    Support::Coroutine m_reconnectionCoroutine;
    std::vector<Support::Ref<IPhotonNetworkDelegate>> m_photonDelegates;
    bool m_eventsSubscribed = false;
};

} // namespace Orvane::Network
