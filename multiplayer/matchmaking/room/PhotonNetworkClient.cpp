/*
 * Connects a game client to the actor that acts as the room's server, either over the service or
 * to a server in the same process. Outgoing bodies are compressed and raised as events for
 * ServerTarget, and incoming ones are taken only from that same actor, then unpacked and passed to
 * the delegates and the receiver. Connection state and reconnection come from the base class,
 * whose hooks are turned into delegate calls here.
 */
#include "multiplayer/matchmaking/room/PhotonNetworkClient.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/matchmaking/room/PhotonNetworkServer.h"

namespace Orvane::Network {

std::uint8_t PhotonNetworkClient::ClientId() const {
    // Without a room client the actor number is 0, which GetClientId turns into 0, the id for
    // none.
    const RoomPlayer local{m_room ? m_room->LocalActorNumber() : 0};
    return GetClientId(&local);
}

void PhotonNetworkClient::AddDelegate(INetworkClientDelegate* dlg) {
    m_delegates.Add(dlg);
    if (dlg != nullptr) {
        dlg->OnClientRegistered(*this);
    }
}

int PhotonNetworkClient::GetDelay(int networkTimestamp) const {
    // Both values must come from the service's clock: a message stamped 10200 and read at 10500 is
    // 300 ms old.
    return m_room->ServerTimestamp() - networkTimestamp;
}

int PhotonNetworkClient::Latency() const {
    return m_room->Ping();
}

std::string PhotonNetworkClient::Region() const {
    return m_room->ConnectedRegion();
}

std::int64_t PhotonNetworkClient::TotalDownloadedBytes() const {
    return m_room->TotalIncomingBytes();
}

std::int64_t PhotonNetworkClient::TotalUploadedBytes() const {
    return m_room->TotalOutgoingBytes();
}

void PhotonNetworkClient::DoConnect() {
    if (!LocalPhotonServer) {
        PhotonNetworkBase::DoConnect();
        return;
    }
    // A local server needs no connect, lobby or join steps, so the state goes through Connecting
    // to Connected within this call.
    m_state = ConnState::Connecting;
    JoinedRoom();
    // Comes last, so that the client is already connected and subscribed when the server greets
    // it.
    LocalPhotonServer->OnMemberJoined(RoomPlayer{m_room->LocalActorNumber()});
}

bool PhotonNetworkClient::IsRecoverableDisconnectCause(DisconnectCause cause) const {
    // Every other cause counts as worth another attempt, ClosedByServer included.
    return cause != DisconnectCause::SecurityExceptionOnConnect && cause != DisconnectCause::InvalidRegion &&
           cause != DisconnectCause::InvalidAuthentication;
}

void PhotonNetworkClient::OnNetworkError(const Base::Error& error) {
    m_delegates.ForEach([&](INetworkClientDelegate& dlg) { dlg.OnNetworkError(error); });
}

void PhotonNetworkClient::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    // Delegates come before the receiver and get no reader, so the receiver finds the body unread.
    m_delegates.ForEach([&](INetworkClientDelegate& dlg) { dlg.OnMessageReceived(data); });
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

void PhotonNetworkClient::OnConnected() {
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
}

void PhotonNetworkClient::OnDisconnected() {
    // The base runs first, so Connected() is already false when the delegates hear of it.
    PhotonNetworkBase::OnDisconnected();
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
}

int PhotonNetworkClient::ServerTarget() const {
    // A server in the same process shares this client's actor, so the client then addresses
    // itself.
    return LocalPhotonServer ? m_room->LocalActorNumber() : ServerActor();
}

bool PhotonNetworkClient::AcceptsFailureFrom(int sender) const {
    return sender == ServerTarget();
}

void PhotonNetworkClient::SendNetworkMessage(const NetworkMessageData& data, const IO::Bytes& body) {
    RoomEventTargets targets;
    // Exactly one actor is addressed; the client ids in the data play no part here.
    targets.actors = {ServerTarget()};
    // A message that is not marked unreliable goes reliably, whatever the protocol, as on every other transport.
    Raise(data.MessageType, Pack(body), !data.Unreliable, targets);
}

void PhotonNetworkClient::ProcessOnEventReceived(std::uint8_t code, const RoomEventContent& content, int sender) {
    // Clients hear only the server: anyone else in the room who sends to them is not to be believed.
    if (sender != ServerTarget()) {
        return;
    }
    auto body = Unpack(content);
    if (!body) {
        return;
    }
    NetworkMessageData data;
    data.MessageType = code;
    data.ClientIds = std::vector<std::uint8_t>{0};
    // The reader takes over the bytes, so body must not be used after this.
    IO::SystemBinaryReader reader(std::move(*body));
    OnMessageReceived(data, reader);
}

} // namespace Orvane::Network
