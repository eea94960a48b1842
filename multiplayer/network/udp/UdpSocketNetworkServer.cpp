/*
 * Runs a reliable-UDP server whose host queues events that Update hands on in the scheduler's
 * passes. A peer that connects is either admitted, which gives it an id and a reader of its own,
 * or put in the waiting line; a packet is matched to its client by peer and goes through that
 * client's reader to OnMessage. Clients that leave free their ids, which AdmitWaiting gives out at
 * the end of the pass. Handlers may stop the server or disconnect clients midway, so lists are
 * changed before delegates are called.
 */
#include "multiplayer/network/udp/UdpSocketNetworkServer.h"

#include "framework/core/utils/TimeUtils.h"
#include "multiplayer/network/SocketException.h"
#include "multiplayer/network/udp/UdpSocketNetworkMessage.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <cerrno>

namespace Orvane::Network {

UdpSocketNetworkServer::UdpSocketNetworkServer(std::shared_ptr<Utils::IUpdateScheduler> scheduler, int peerLimit,
                                               std::string connectionKey, int updateTime)
    : m_scheduler(std::move(scheduler)), m_peerLimit(peerLimit), m_connectionKey(std::move(connectionKey)),
      m_updateTime(updateTime) {}

UdpSocketNetworkServer::~UdpSocketNetworkServer() {
    // Unlike Stop, this tells no delegate that the clients have gone.
    Dispose();
}

void UdpSocketNetworkServer::Start() {
    if (m_running) {
        return;
    }
    // The host needs a slot for each id and each place in the line: a peer limit of 100 asks for
    // 200, and one of 400, cut to 255 ids, for 510.
    m_manager = EnetHost::Listen(Address, Port,
                                 {m_connectionKey, std::max(m_updateTime, 1), IdLimit() + WaitingRoom(),
                                  EnetHost::DefaultHandshakeTimeout, AddressLimit()});
    if (!m_manager) {
        throw SocketException(EADDRINUSE, "Cannot listen on " + Address + ":" + std::to_string(Port));
    }
    // With Port 0 this stores the port that was taken, so a later Start asks for the same one
    // again.
    Port = m_manager->Port();
    m_running = true;
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStarted(); });
    if (m_scheduler) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void UdpSocketNetworkServer::Stop() {
    if (!m_running) {
        return;
    }
    // Cleared first, so a handler that calls Stop again returns at the check above.
    m_running = false;
    // The list is emptied before any handler runs, so a DisconnectClient from inside one finds
    // nothing and no departure is announced twice.
    for (const ClientData& client : std::exchange(m_clients, {})) {
        m_delegates.ForEach([id = client.Id](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(id); });
        m_manager->Disconnect(client.Client);
    }
    // These peers were never announced, so only the host hears of their end.
    for (const EnetPeerId peer : std::exchange(m_waiting, {})) {
        m_manager->Disconnect(peer);
    }
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStopped(); });
    m_manager.reset();
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

void UdpSocketNetworkServer::Fail(const Base::Error& err) {
    m_delegates.ForEach([&err](INetworkServerDelegate& dlg) { dlg.OnNetworkError(err); });
}

int UdpSocketNetworkServer::IdLimit() const {
    // A limit of 0 becomes 1, and one of 300 becomes 255.
    return std::clamp(m_peerLimit, 1, MaxIds);
}

int UdpSocketNetworkServer::GetTimestamp() const {
    return static_cast<int>(Utils::TimeUtils::Timestamp());
}

std::unique_ptr<INetworkMessage> UdpSocketNetworkServer::CreateMessage(const NetworkMessageData& data) {
    NetworkMessageData header = data;
    // An empty list means everyone, just as a missing one does: with clients 1, 2 and 4 the header
    // then names 1, 2 and 4.
    if (!header.ClientIds || header.ClientIds->empty()) {
        header.ClientIds.emplace();
        for (const ClientData& client : m_clients) {
            header.ClientIds->push_back(client.Id);
        }
    }
    std::vector<EnetPeerId> targets;
    // Ids that are not connected get no target: naming 2 and 9 while only 1 and 2 are connected
    // sends to 2, though the header still names 9.
    for (const ClientData& client : m_clients) {
        if (std::ranges::find(*header.ClientIds, client.Id) != header.ClientIds->end()) {
            targets.push_back(client.Client);
        }
    }
    return std::make_unique<UdpSocketNetworkMessage>(std::move(header), m_manager, std::move(targets));
}

void UdpSocketNetworkServer::Dispose() {
    m_manager.reset();
    m_running = false;
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_delegates.Clear();
    m_receiver = nullptr;
    m_clients.clear();
    m_waiting.clear();
}

void UdpSocketNetworkServer::Update() {
    // What is left once a handler has stopped the server belongs to a host that is gone.
    FirstException first;
    first.Run([this] {
        DispatchPolledEvents(m_manager, [this](const EnetEvent& event) {
            if (m_running) {
                Dispatch(event);
            }
        });
    });
    // The ids let go of since the last pass, and in it, go to those waiting once what they sent meanwhile is dropped,
    // even when a handler has thrown.
    first.Run([this] { AdmitWaiting(); });
    first.Rethrow();
}

void UdpSocketNetworkServer::Dispatch(const EnetEvent& event) {
    switch (event.Type) {
    case EnetEvent::Kind::Connected: OnPeerConnected(event.Peer); break;
    case EnetEvent::Kind::Disconnected: OnPeerDisconnected(event.Peer); break;
    case EnetEvent::Kind::Received: OnPacket(event.Peer, event.Data); break;
    case EnetEvent::Kind::Error: Fail(Base::Error(event.Code, event.Text)); break;
    }
}

std::optional<std::uint8_t> UdpSocketNetworkServer::NextId() {
    // The turn moves on past ids just freed: after 1, 2 and 3 have been given and 2 has left, the
    // next is 4.
    return NextClientIdInTurn(m_nextClientId, [this](std::uint8_t id) {
        return std::ranges::any_of(m_clients, [id](const ClientData& c) { return c.Id == id; });
    });
}

void UdpSocketNetworkServer::OnPeerConnected(EnetPeerId peer) {
    // A peer comes behind those already waiting, even when an id has come free in this pass.
    if (!m_waiting.empty() || std::ssize(m_clients) >= IdLimit()) {
        m_waiting.push_back(peer);
        return;
    }
    Admit(peer);
}

void UdpSocketNetworkServer::AdmitWaiting() {
    // A handler that throws for one newcomer does not cost those behind it their ids; the first exception comes out at
    // the end.
    FirstException first;
    // Tested anew each turn, because a handler called from Admit may stop the server or free
    // another id.
    while (m_running && !m_waiting.empty() && std::ssize(m_clients) < IdLimit()) {
        const EnetPeerId peer = m_waiting.front();
        // Taken off before Admit, so a peer whose handler throws is not tried again and the loop
        // moves on.
        m_waiting.pop_front();
        first.Run([&] { Admit(peer); });
    }
    first.Rethrow();
}

void UdpSocketNetworkServer::Admit(EnetPeerId peer) {
    const auto id = NextId();
    if (!id) {
        // A peer without an id could be neither announced nor heard, so it is sent away.
        m_manager->DisconnectNow(peer);
        return;
    }
    auto reader = std::make_shared<UdpSocketMessageReader>(*id);
    reader->MessageReceived.Add(this, &UdpSocketNetworkServer::OnMessage);
    // Stored before the announcement, so that a handler can already address a message to the new
    // id.
    m_clients.push_back({peer, *id, std::move(reader)});
    m_delegates.ForEach([id = *id](INetworkServerDelegate& dlg) { dlg.OnClientConnected(id); });
}

// Reached from the host's event, from DisconnectClient and from OnPacket. Whichever comes first
// removes the client, so a later call for the same peer finds none and announces nothing.
void UdpSocketNetworkServer::OnPeerDisconnected(EnetPeerId peer) {
    const auto found = std::ranges::find_if(m_clients, [peer](const ClientData& c) { return c.Client == peer; });
    if (found == m_clients.end()) {
        // One that goes while it waits was never announced.
        std::erase(m_waiting, peer);
        return;
    }
    // Copied, because the erase ends the entry while its id and reader are still needed.
    const ClientData client = *found;
    m_clients.erase(found);
    m_manager->Disconnect(peer);
    client.Reader->MessageReceived.Clear();
    m_delegates.ForEach([id = client.Id](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(id); });
}

void UdpSocketNetworkServer::DisconnectClient(std::uint8_t clientId) {
    const auto found = std::ranges::find(m_clients, clientId, &ClientData::Id);
    // An id that is not in use is ignored.
    if (found != m_clients.end()) {
        OnPeerDisconnected(found->Client);
    }
}

void UdpSocketNetworkServer::OnPacket(EnetPeerId peer, std::span<const std::uint8_t> packet) {
    // Nothing is heard from a peer that waits for an id.
    const auto found = std::ranges::find_if(m_clients, [peer](const ClientData& c) { return c.Client == peer; });
    if (found == m_clients.end()) {
        return;
    }
    // A handler may disconnect this very client while Receive runs, which erases the entry; the
    // copied pointer keeps the reader alive until the call returns.
    const auto reader = found->Reader;
    if (!reader->Receive(packet)) {
        m_dropped.Drop(Support::FormatException("An empty datagram holds no message."));
        // The peer ends here, though the library may still hold datagrams that it sent after this one.
        m_manager->DisconnectNow(peer);
        // With the client removed, packets from this peer that are still queued stop at the check
        // above.
        OnPeerDisconnected(peer);
    }
}

// Every admitted client's reader reports here. Delegates get the header first, then the receiver,
// if one is set, gets the payload too.
void UdpSocketNetworkServer::OnMessage(const NetworkMessageData& data, IO::IReader& reader) {
    m_delegates.ForEach([&data](INetworkServerDelegate& dlg) { dlg.OnMessageReceived(data); });
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

} // namespace Orvane::Network
