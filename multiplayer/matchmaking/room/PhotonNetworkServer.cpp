/*
 * Runs the server side of a room: it claims the room through a custom property, reports members to
 * its delegates as clients, and carries messages both ways. On connecting it checks for an earlier
 * claim, writes its own, announces the start and then the players already present. Incoming events
 * are matched to a known player and unpacked before they reach the delegates and the receiver.
 * Member reports and failure notices are dropped unless the state is Connected.
 */
#include "multiplayer/matchmaking/room/PhotonNetworkServer.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/matchmaking/room/PhotonNetworkClient.h"

namespace Orvane::Network {

std::string PhotonNetworkServer::Id() const {
    return m_room && m_room->InRoom() ? m_room->RoomName() : std::string();
}

void PhotonNetworkServer::Fail(const Base::Error& err) {
    if (m_state != ConnState::Connected) {
        return;
    }
    RoomEventTargets everyone;
    everyone.group = RoomEventTargets::Group::All;
    // The true flag asks for reliable delivery, the same argument that SendNetworkMessage fills
    // from the negated Unreliable.
    Raise(PhotonMsgType::Fail, err.ToString(), true, everyone);
    if (LocalPhotonClient) {
        LocalPhotonClient->OnNetworkError(err);
    }
}

// Needs a room client to be set, unlike Id and ClientId, which also answer without one.
int PhotonNetworkServer::GetTimestamp() const {
    return m_room->ServerTimestamp();
}

std::uint8_t PhotonNetworkServer::ClientId() const {
    const RoomPlayer local{m_room ? m_room->LocalActorNumber() : 0};
    return GetClientId(&local);
}

// Returns 0 outside a room, when nobody has claimed it, and when the property is not an integer,
// so 0 must not be taken for an actor.
int PhotonNetworkServer::PhotonPlayerId(const IRoomClient& room) {
    if (!room.InRoom()) {
        return 0;
    }
    const RoomProperties properties = room.RoomCustomProperties();
    const Attributes::Attr* server = properties.Find(std::string(ServerIdRoomProperty));
    return server != nullptr && server->GetAttrValueType() == Attributes::AttrValueType::INT ? server->ToInt() : 0;
}

void PhotonNetworkServer::DoConnect() {
    // With a client in the same process the base class's connecting is skipped, and the server
    // enters the room as already joined.
    if (!LocalPhotonClient) {
        PhotonNetworkBase::DoConnect();
        return;
    }
    m_state = ConnState::Connecting;
    JoinedRoom();
    // OnConnected leaves the local actor out of its announcements, so it is reported here as a
    // client. This has to follow JoinedRoom, because OnMemberJoined ignores members until the
    // state is Connected.
    OnMemberJoined(RoomPlayer{m_room->LocalActorNumber()});
}

void PhotonNetworkServer::OnNetworkError(const Base::Error& error) {
    m_delegates.ForEach([&](INetworkServerDelegate& dlg) { dlg.OnNetworkError(error); });
}

void PhotonNetworkServer::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    m_delegates.ForEach([&](INetworkServerDelegate& dlg) { dlg.OnMessageReceived(data); });
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

void PhotonNetworkServer::OnConnected() {
    RoomProperties properties = m_room->RoomCustomProperties();
    // Checked before the claim is written, so that a second server does not overwrite the first
    // one's actor number.
    if (properties.Contains(std::string(ServerIdRoomProperty))) {
        OnNetworkError(Base::Error(0, "There is already a server in the room."));
        DoDisconnect();
        return;
    }
    RoomProperties claim;
    claim.Set(std::string(ServerIdRoomProperty), Attributes::AttrInt(m_room->LocalActorNumber()));
    m_room->SetRoomCustomProperties(claim);
    // Delegates hear of the start before any client. If this server is actor 1 and actors 2 and 3
    // are present, they get OnServerStarted, then the connections of 2 and 3.
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStarted(); });
    const int self = m_room->LocalActorNumber();
    for (const RoomPlayer& player : m_room->Players()) {
        if (player.ActorNumber != self) {
            OnMemberJoined(player);
        }
    }
}

void PhotonNetworkServer::OnDisconnected() {
    PhotonNetworkBase::OnDisconnected();
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStopped(); });
}

void PhotonNetworkServer::OnMemberJoined(const RoomPlayer& player) {
    if (m_state != ConnState::Connected) {
        return;
    }
    // An actor whose number does not fit a byte would take another's id, or the server's.
    if (const std::uint8_t id = GetClientId(&player); id != 0) {
        m_delegates.ForEach([id](INetworkServerDelegate& dlg) { dlg.OnClientConnected(id); });
    }
}

void PhotonNetworkServer::OnMemberLeft(const RoomPlayer& player) {
    if (m_state != ConnState::Connected) {
        return;
    }
    // The same id rule as on joining, so a member who was never announced for want of an id is not
    // reported as leaving either.
    if (const std::uint8_t id = GetClientId(&player); id != 0) {
        m_delegates.ForEach([id](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(id); });
    }
}

void PhotonNetworkServer::SendNetworkMessage(const NetworkMessageData& data, const IO::Bytes& body) {
    RoomEventTargets targets;
    if (data.ClientIds && !data.ClientIds->empty()) {
        // A listed player who has left is skipped; the others still get the message.
        for (const std::uint8_t id : *data.ClientIds) {
            if (const auto player = GetPlayer(id)) {
                targets.actors.push_back(player->ActorNumber);
            }
        }
        // Ends here when all listed players are gone, so a message meant for named players is not
        // raised without any. With ids {2, 3} and 3 gone, it still goes to 2.
        if (targets.actors.empty()) {
            return;
        }
    } else {
        // An absent or empty list means a broadcast. It includes the sender when a local client
        // shares this actor, since Others would pass that client by.
        targets.group = LocalPhotonClient ? RoomEventTargets::Group::All : RoomEventTargets::Group::Others;
    }
    Raise(data.MessageType, Pack(body), !data.Unreliable, targets);
}

void PhotonNetworkServer::ProcessOnEventReceived(std::uint8_t code, const RoomEventContent& content, int sender) {
    const RoomPlayer from{sender};
    const std::uint8_t id = GetClientId(&from);
    // Events are dropped when the sender has no usable id or is not a current player.
    if (id == 0 || !GetPlayer(id)) {
        return;
    }
    auto body = Unpack(content);
    if (!body) {
        return;
    }
    NetworkMessageData data;
    data.MessageType = code;
    // On the way in, the list names the sender; in SendNetworkMessage it names the recipients.
    data.ClientIds = std::vector<std::uint8_t>{id};
    IO::SystemBinaryReader reader(std::move(*body));
    OnMessageReceived(data, reader);
}

} // namespace Orvane::Network
