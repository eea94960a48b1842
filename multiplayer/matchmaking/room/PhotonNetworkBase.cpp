/*
 * Drives a connection to the room service as a state machine: DoConnect starts it, the room
 * client's callbacks lead it through master server and lobby into a room, and JoinedRoom makes it
 * Connected. What a callback does depends on m_state, so a disconnect counts as a failed attempt
 * while Connecting, as a loss while Connected and as a plain end while Disconnecting. Recoverable
 * failures may start a coroutine that calls DoConnect again. Events of the room are split into
 * failure notices, which end the connection, and messages, which go to the derived class. Config
 * and the room client must be set before connecting.
 */
#include "multiplayer/matchmaking/room/PhotonNetworkBase.h"

#include "framework/core/utils/StringUtils.h"
#include "framework/http/HttpEncoding.h"
#include "host/scene/SceneObject.h"
#include "support/Exceptions.h"

#include <algorithm>

namespace Orvane::Network {

PhotonNetworkMessage::PhotonNetworkMessage(const NetworkMessageData& data, PhotonNetworkBase& sender)
    : m_data(data), m_sender(sender) {
    // Codes from 199 up are refused because the transport uses some of them itself: a message of
    // type 199 would arrive as the failure notice Fail. The highest usable type is 198.
    if (data.MessageType >= PhotonMsgType::Lowest) {
        throw Support::ArgumentException("Message type is too big.");
    }
}

void PhotonNetworkMessage::Send() {
    // If the transport can no longer be reached through the reference, the message is dropped
    // without an error.
    if (PhotonNetworkBase* sender = m_sender.Get()) {
        // Only what this message wrote, from its own stream.
        sender->SendNetworkMessage(m_data, m_stream.Data());
    }
}

void PhotonNetworkBase::AddPhotonDelegate(IPhotonNetworkDelegate* dlg) {
    // Null and repeated delegates are ignored, so a delegate hears each notice once however often
    // it was added.
    if (dlg != nullptr && std::ranges::find(m_photonDelegates, Support::Ref(dlg)) == m_photonDelegates.end()) {
        m_photonDelegates.emplace_back(dlg);
    }
}

void PhotonNetworkBase::RemovePhotonDelegate(IPhotonNetworkDelegate* dlg) {
    std::erase(m_photonDelegates, Support::Ref(dlg));
}

template <class Call>
void PhotonNetworkBase::NotifyPhotonDelegates(Call call) {
    // A copy, so that a delegate may add or remove delegates meanwhile.
    const auto delegates = m_photonDelegates;
    // A delegate removed during this round is still called in it if its reference holds, and one
    // added now is first called in the next round.
    for (const auto& dlg : delegates) {
        if (dlg) {
            call(*dlg);
        }
    }
}

std::uint8_t PhotonNetworkBase::GetClientId(const RoomPlayer* player) {
    // The range is checked before the cast because a cast alone would wrap: actor 257 would become
    // client 1 and be taken for another player. It yields 0 instead.
    if (player == nullptr || player->ActorNumber < 1 || player->ActorNumber > 255) {
        return 0;
    }
    return static_cast<std::uint8_t>(player->ActorNumber);
}

std::optional<RoomPlayer> PhotonNetworkBase::GetPlayer(std::uint8_t id) const {
    if (id == 0 || !m_room || !m_room->InRoom()) {
        return std::nullopt;
    }
    for (const RoomPlayer& player : m_room->Players()) {
        // Compares the full actor number, so a player whose number does not fit a byte is not
        // found under a wrapped id.
        if (player.ActorNumber == id) {
            return player;
        }
    }
    return std::nullopt;
}

std::optional<RoomOptions> PhotonNetworkBase::PhotonRoomOptions() const {
    if (!Config || !Config->RoomOptions) {
        return std::nullopt;
    }
    return Config->RoomOptions->ToPhoton();
}

std::unique_ptr<INetworkMessage> PhotonNetworkBase::CreateMessage(const NetworkMessageData& data) {
    return std::make_unique<PhotonNetworkMessage>(data, *this);
}

void PhotonNetworkBase::Dispose() {
    // Unregistering comes first, so the disconnect below is not reported back to an object that is
    // going away. That is why the events are unsubscribed here by hand and not left to
    // OnDisconnected.
    if (m_room) {
        m_room->RemoveCallbackTarget(this);
    }
    StopReconnection();
    DoDisconnect();
    UnsubscribeEvents();
    // Destroying the component may itself lead to Dispose, so one that is already doomed is not
    // destroyed again.
    if (!IsDoomed()) {
        Host::Destroy(this);
    }
}

void PhotonNetworkBase::Update() {
    if (m_room && m_room->IsConnected() && Config && Config->CustomPhotonConfig) {
        Config->CustomPhotonConfig->SendOutgoingCommands(*m_room);
    }
}

void PhotonNetworkBase::DoConnect() {
    m_room->AddCallbackTarget(this);
    // A client that is already connected or on its way is left alone: this object is registered
    // for callbacks, but its state does not change.
    if (!m_room->IsDisconnected()) {
        return;
    }
    m_state = ConnState::Connecting;
    // The protocol and the custom settings have to be in place before any of the connect calls
    // below.
    m_room->SetProtocol(Config->Protocol);
    if (Config->CustomPhotonConfig) {
        Config->CustomPhotonConfig->SetConfigBeforeConnection(*m_room);
    }
    // A direct connection needs both the server and the app id; a forced server alone has no
    // effect. Parts that the server text lacks come from the stored settings, so an address with
    // port 0 is used with the stored port.
    if (!Config->ForceServer.empty() && !Config->ForceAppId.empty()) {
        const auto server = Utils::StringUtils::ParseServer(Config->ForceServer);
        const std::string host = server.address.empty() ? m_room->ServerAddress() : server.address;
        const int port = server.port == 0 ? m_room->ServerPort() : server.port;
        m_room->ConnectToMasterServer(host, port, Config->ForceAppId, Config->GameVersion);
        return;
    }
    if (!Config->ForceAppId.empty()) {
        m_room->SetAppId(Config->ForceAppId);
    }
    // The value none means that no region is forced, and the stored settings decide.
    if (Config->ForceRegion == RoomRegion::none) {
        m_room->ConnectWithStoredSettings(Config->GameVersion);
    } else {
        m_room->ConnectInRegion(Config->ForceRegion, Config->GameVersion);
    }
}

void PhotonNetworkBase::DoDisconnect() {
    if (m_room && m_room->IsConnected()) {
        // Set before the call, so that the resulting OnDisconnected neither reports an error nor
        // starts a reconnection.
        m_state = ConnState::Disconnecting;
        m_room->Disconnect();
    }
}

void PhotonNetworkBase::JoinOrCreateRoom() {
    const RoomOptions options = PhotonRoomOptions().value_or(RoomOptions());
    if (!Config->CreateRoom) {
        m_room->JoinRoom(Config->RoomName);
    } else if (Config->RoomName.empty()) {
        // Reached with an empty name after JoinAnyRoom found no room: OnLobbyJoined,
        // OnAnyRoomJoinFailed, then here.
        m_room->CreateRoom(std::nullopt, options);
    } else {
        m_room->JoinOrCreateRoom(Config->RoomName, options);
    }
}

void PhotonNetworkBase::OnMasterServerReached() {
    // A client that joins the lobby by itself needs no request; OnLobbyJoined continues the path
    // in both cases.
    if (m_state == ConnState::Connecting && !m_room->JoinsLobbyAutomatically()) {
        m_room->JoinLobby();
    }
}

void PhotonNetworkBase::OnLobbyJoined() {
    if (m_state != ConnState::Connecting) {
        return;
    }
    if (Config->RoomName.empty()) {
        m_room->JoinAnyRoom();
    } else {
        JoinOrCreateRoom();
    }
}

void PhotonNetworkBase::OnAnyRoomJoinFailed(short, const std::string&) {
    if (m_state == ConnState::Connecting) {
        JoinOrCreateRoom();
    }
}

void PhotonNetworkBase::OnRoomCreated() {
    NotifyPhotonDelegates([](IPhotonNetworkDelegate& dlg) { dlg.OnCreatedRoom(); });
}

void PhotonNetworkBase::OnRoomCreationFailed(short code, const std::string& message) {
    if (m_state != ConnState::Connecting) {
        return;
    }
    OnNetworkError(Base::Error(static_cast<int>(ErrorType::CreateRoomError),
                               "Failed to create room: " + std::to_string(code) + " " + message));
    // DoDisconnect moves to Disconnecting if the client is connected, and OnDisconnected then
    // settles on Disconnected at once. The room client's own notice, when it comes later, finds
    // that state and does not report the end twice.
    DoDisconnect();
    OnDisconnected();
    StopReconnection();
}

void PhotonNetworkBase::OnRoomJoined() {
    if (m_state == ConnState::Connecting) {
        JoinedRoom();
    }
}

void PhotonNetworkBase::JoinedRoom() {
    m_state = ConnState::Connected;
    SubscribeEvents();
    if (Config->CustomPhotonConfig) {
        Config->CustomPhotonConfig->SetConfigOnJoinedRoom(*m_room);
    }
    // Must be tested before StopReconnection clears the flag. A connection that came back mid-game
    // is announced as a reconnection, without OnConnected; one that failed at its first start
    // still counts as a new connection.
    if (m_reconnecting && m_reconnectionOrigin == ReconnectionOrigin::FromFailedRunningConnection) {
        NotifyPhotonDelegates([](IPhotonNetworkDelegate& dlg) { dlg.OnAutoReconnected(); });
    } else {
        OnConnected();
    }
    StopReconnection();
}

void PhotonNetworkBase::OnRoomJoinFailed(short code, const std::string& message) {
    if (m_state != ConnState::Connecting) {
        return;
    }
    OnNetworkError(Base::Error(static_cast<int>(ErrorType::JoinRoomError),
                               "Failed to join: " + std::to_string(code) + " " + message));
    StopReconnection();
}

void PhotonNetworkBase::OnRoomLeft() {
    if (m_state == ConnState::Connected) {
        // Goes to the room client directly, not through DoDisconnect, so the state stays Connected
        // and the disconnect that follows is handled as a lost connection, which may be joined
        // again.
        m_room->Disconnect();
    }
}

void PhotonNetworkBase::OnDisconnected(DisconnectCause cause) {
    UnsubscribeEvents();
    if (m_state == ConnState::Connecting) {
        FailedToConnect(cause);
    } else if (m_state == ConnState::Connected) {
        ConnectionLost(cause);
    }
    // The state is read again because ConnectionLost may already have finished the disconnect.
    // While a reconnection runs, the end is held back, so derived classes do not hear of it until
    // the attempts are given up.
    if (m_state != ConnState::Disconnected && !m_reconnecting) {
        OnDisconnected();
    }
}

void PhotonNetworkBase::FailedToConnect(DisconnectCause cause) {
    const int maxAttempts = Config->TroubleshootingConfig ? Config->TroubleshootingConfig->MaxReconnectAttempts : 0;
    // With a maximum of 3, the first failure finds 0 attempts and starts the reconnection,
    // failures of attempts 1 and 2 leave it running, and the failure of attempt 3 ends it. Without
    // a troubleshooting config the maximum is 0 and the first failure is final.
    if (!IsRecoverableDisconnectCause(cause) || m_reconnectAttempts >= maxAttempts) {
        // Attempts to regain a running game also fail here, since DoConnect set the state to
        // Connecting. They are reported as a lost connection, and this must be worked out before
        // StopReconnection resets the flag.
        const bool lost = m_reconnecting && m_reconnectionOrigin == ReconnectionOrigin::FromFailedRunningConnection;
        const Base::Error error(static_cast<int>(lost ? ErrorType::ConnectionLostError : ErrorType::ConnectionError),
                                "Failed to connect: " + std::string(DisconnectCauseName(cause)));
        NotifyPhotonDelegates([cause](IPhotonNetworkDelegate& dlg) { dlg.OnConnectingError(cause); });
        OnNetworkError(error);
        StopReconnection();
    } else if (!m_reconnecting) {
        StartReconnection(ReconnectionOrigin::FromFailedConnectAttempt, cause);
    }
}

void PhotonNetworkBase::ConnectionLost(DisconnectCause cause) {
    const bool midGame = Config->TroubleshootingConfig && Config->TroubleshootingConfig->ReconnectMidGameEnabled;
    if (!midGame || !IsRecoverableDisconnectCause(cause)) {
        NotifyPhotonDelegates([cause](IPhotonNetworkDelegate& dlg) { dlg.OnConnectingError(cause); });
        OnNetworkError(Base::Error(static_cast<int>(ErrorType::ConnectionLostError),
                                   "Failed to connect: " + std::string(DisconnectCauseName(cause))));
        OnDisconnected();
        StopReconnection();
    } else if (!m_reconnecting) {
        StartReconnection(ReconnectionOrigin::FromFailedRunningConnection, cause);
    }
}

void PhotonNetworkBase::OnAuthenticationFailed(const std::string& message) {
    if (m_state != ConnState::Connected) {
        return;
    }
    OnNetworkError(
        Base::Error(static_cast<int>(ErrorType::CustomAuthError), "Custom Authentication failed: " + message));
    OnDisconnected();
    StopReconnection();
}

void PhotonNetworkBase::OnRoomPropertiesChanged(const RoomProperties& changed) {
    NotifyPhotonDelegates(
        [&changed](IPhotonNetworkDelegate& dlg) { dlg.OnPhotonCustomRoomPropertiesChanged(changed); });
}

void PhotonNetworkBase::OnDisconnected() {
    // Overrides should call this first, so that whoever they notify already sees the Disconnected
    // state.
    m_state = ConnState::Disconnected;
    if (Config && Config->CustomPhotonConfig && m_room) {
        Config->CustomPhotonConfig->RestorePhotonConfig(*m_room);
    }
}

void PhotonNetworkBase::StartReconnection(ReconnectionOrigin origin, DisconnectCause cause) {
    if (m_reconnectionCoroutine) {
        m_reconnectionCoroutine.Stop();
    }
    // OnDisconnected checks this flag right after the handlers return, and skips the final
    // disconnect because of it.
    m_reconnecting = true;
    m_reconnectAttempts = 0;
    m_reconnectionOrigin = origin;
    m_reconnectionCoroutine = StartCoroutine(Reconnect(cause));
}

void PhotonNetworkBase::StopReconnection() {
    if (m_reconnectionCoroutine) {
        m_reconnectionCoroutine.Stop();
        m_reconnectionCoroutine = {};
    }
    // The origin keeps its old value, which does no harm because it is read only together with
    // m_reconnecting.
    m_reconnectAttempts = 0;
    m_reconnecting = false;
}

Support::Coroutine PhotonNetworkBase::Reconnect(DisconnectCause cause) {
    while (Config->TroubleshootingConfig && m_reconnectAttempts < Config->TroubleshootingConfig->MaxReconnectAttempts) {
        // The wait comes before each attempt, the first included.
        co_yield Support::WaitForRealSeconds{Config->TroubleshootingConfig->ReconnectInterval};
        // Counted before connecting, so that FailedToConnect sees the number of the attempt that
        // failed. The cause passed on stays that of the first failure.
        ++m_reconnectAttempts;
        const int attempt = m_reconnectAttempts;
        NotifyPhotonDelegates([attempt, cause](IPhotonNetworkDelegate& dlg) { dlg.OnTryReconnect(attempt, cause); });
        DoConnect();
    }
}

void PhotonNetworkBase::SubscribeEvents() {
    // A second subscription would deliver each event twice; the flag also lets a reconnection
    // subscribe anew after OnDisconnected has unsubscribed.
    if (!m_eventsSubscribed) {
        m_room->EventReceived.Add(this, &PhotonNetworkBase::OnEventReceived);
        m_eventsSubscribed = true;
    }
}

void PhotonNetworkBase::UnsubscribeEvents() {
    if (m_eventsSubscribed && m_room) {
        m_room->EventReceived.Remove(this, &PhotonNetworkBase::OnEventReceived);
    }
    m_eventsSubscribed = false;
}

void PhotonNetworkBase::OnEventReceived(std::uint8_t code, const RoomEventContent& content, int sender) {
    // ErrorInfo counts only from a sender of 0 or less, which is no player's actor number. A
    // notice from the wrong sender is discarded here and does not reach the message handling.
    if (code == PhotonMsgType::ErrorInfo || code == PhotonMsgType::Fail) {
        // Only the service itself, and the room's server, may end the connection this way.
        const bool trusted = code == PhotonMsgType::ErrorInfo ? sender <= 0 : AcceptsFailureFrom(sender);
        if (!trusted) {
            return;
        }
        const auto* text = std::get_if<std::string>(&content);
        // Content that is not a text still ends the connection, with an error made from an empty
        // text.
        OnNetworkError(Base::Error::FromString(text != nullptr ? *text : std::string()));
        DoDisconnect();
        StopReconnection();
        return;
    }
    ProcessOnEventReceived(code, content, sender);
}

std::optional<IO::Bytes> PhotonNetworkBase::Unpack(const RoomEventContent& content) {
    const auto* bytes = std::get_if<IO::Bytes>(&content);
    std::optional<IO::Bytes> body;
    // The result of Read can be ignored: if the function throws, body is never assigned, and the
    // caller sees the empty optional.
    static_cast<void>(m_dropped.Read([&] {
        if (bytes == nullptr) {
            throw Support::FormatException("A framework event carries no bytes.");
        }
        // The limit applies to the unpacked size, 4 * 1024 * 1024 = 4194304 bytes, so a small
        // event cannot grow into an unbounded allocation.
        body = HttpEncoding::Decode(*bytes, HttpEncoding::LZ4, MaxMessageSize);
    }));
    return body;
}

IO::Bytes PhotonNetworkBase::Pack(const IO::Bytes& body) {
    return HttpEncoding::Encode(body, HttpEncoding::LZ4);
}

void PhotonNetworkBase::Raise(std::uint8_t code, const RoomEventContent& content, bool reliable,
                              const RoomEventTargets& targets) {
    m_room->SendEvent(code, content, reliable, targets);
    if (Config && Config->CustomPhotonConfig) {
        Config->CustomPhotonConfig->RegisterOnGoingCommand();
    }
}

int PhotonNetworkBase::ServerActor() const {
    if (!m_room || !m_room->InRoom()) {
        return 0;
    }
    // Read afresh on each call, so a change of the property takes effect with the next message. A
    // missing property or one that is not an integer gives 0.
    const RoomProperties properties = m_room->RoomCustomProperties();
    const Attributes::Attr* server = properties.Find("server");
    return server != nullptr && server->GetAttrValueType() == Attributes::AttrValueType::INT ? server->ToInt() : 0;
}

} // namespace Orvane::Network
