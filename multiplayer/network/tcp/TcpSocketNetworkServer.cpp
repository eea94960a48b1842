/*
 * Runs a TCP server by polling from the scheduler's pass. Update drops closed connections, accepts
 * waiting ones, reads a bounded share from each, then drops those that ended meanwhile. Frames
 * read by a connection come back through OnMessage, which passes them to the delegates and then
 * the receiver. Delegates may call back into the server at nearly every step, so state is changed
 * before it is announced and loops check it again.
 */
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"

#include "framework/core/utils/TimeUtils.h"
#include "multiplayer/network/tcp/TcpConnection.h"
#include "multiplayer/network/tcp/TcpSocketNetworkMessage.h"

#include <algorithm>
#include <array>

namespace Orvane::Network {

TcpSocketNetworkServer::TcpSocketNetworkServer(std::shared_ptr<Utils::IUpdateScheduler> scheduler, std::string address,
                                               int port)
    : m_scheduler(std::move(scheduler)), m_address(std::move(address)), m_port(port) {}

TcpSocketNetworkServer::~TcpSocketNetworkServer() {
    Dispose();
}

void TcpSocketNetworkServer::Start() {
    if (m_running) {
        return;
    }
    // Listening comes before m_running is set, so an exception here leaves the server stopped and
    // nothing announced.
    m_listener = TcpSocket::Listen(m_address, m_port);
    // With port 0 this stores the port actually given, so a Start after a Stop asks for that same
    // port again.
    m_port = m_listener.LocalPort();
    m_running = true;
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStarted(); });
    if (m_scheduler) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void TcpSocketNetworkServer::Stop() {
    if (!m_running) {
        return;
    }
    m_running = false;
    // The list is emptied before the first announcement: a delegate that calls DisconnectClient
    // from here finds no client, so none is announced twice.
    for (const ClientData& client : std::exchange(m_clients, {})) {
        m_delegates.ForEach([id = client.Id](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(id); });
        client.TcpClient->Close();
    }
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStopped(); });
    m_listener.Close();
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

void TcpSocketNetworkServer::Fail(const Base::Error& err) {
    m_delegates.ForEach([&err](INetworkServerDelegate& dlg) { dlg.OnNetworkError(err); });
}

void TcpSocketNetworkServer::DisconnectClient(std::uint8_t clientId) {
    const auto found = std::ranges::find(m_clients, clientId, &ClientData::Id);
    if (found == m_clients.end()) {
        return;
    }
    // The copy keeps the connection alive past the erase, which also invalidates the iterator.
    const ClientData client = *found;
    m_clients.erase(found);
    // What the peer sent is let go of first: a socket closed with bytes unread is reset, and a reset may cost the peer
    // the last frames written to it. The frames written go out with the close.
    std::array<std::uint8_t, 16384> unread;
    // At most 64 reads of 16,384 bytes, 1 MiB in all, so a peer that keeps sending cannot hold the
    // loop.
    for (int reads = 0; reads < 64 && client.TcpClient->Socket().Receive(unread).value_or(0) > 0; ++reads) {
    }
    client.TcpClient->Close();
    m_delegates.ForEach([clientId](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(clientId); });
}

int TcpSocketNetworkServer::GetTimestamp() const {
    return static_cast<int>(Utils::TimeUtils::Timestamp());
}

std::unique_ptr<INetworkMessage> TcpSocketNetworkServer::CreateMessage(const NetworkMessageData& data) {
    // Absent and empty ClientIds both mean everyone. The targets are fixed here: a client accepted
    // before Send is not added, and an id that matches no client is ignored.
    const bool toAll = !data.ClientIds || data.ClientIds->empty();
    std::vector<std::weak_ptr<TcpConnection>> targets;
    for (const ClientData& client : m_clients) {
        if (toAll || std::ranges::find(*data.ClientIds, client.Id) != data.ClientIds->end()) {
            targets.push_back(client.TcpClient);
        }
    }
    return std::make_unique<TcpSocketNetworkMessage>(data, std::move(targets));
}

// Also run by the destructor, so it does not depend on the server having been started.
void TcpSocketNetworkServer::Dispose() {
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_listener.Close();
    for (const ClientData& client : m_clients) {
        client.TcpClient->Close();
    }
    m_clients.clear();
    m_delegates.Clear();
    m_receiver = nullptr;
    m_running = false;
}

void TcpSocketNetworkServer::Update() {
    if (!m_running) {
        return;
    }
    // Those closed since the last pass first, so that their ids are free for the connections waiting.
    DropClosed();
    Accept();
    Receive();
    // Connections that ended while being read are announced in this same pass.
    DropClosed();
}

std::optional<std::uint8_t> TcpSocketNetworkServer::NextId() {
    return NextClientIdInTurn(m_nextClientId, [this](std::uint8_t id) {
        return std::ranges::any_of(m_clients, [id](const ClientData& c) { return c.Id == id; });
    });
}

void TcpSocketNetworkServer::Accept() {
    // Without a free id the connections are left waiting in the system's queue.
    while (m_running && m_clients.size() < 255) {
        auto socket = m_listener.Accept();
        if (!socket) {
            return;
        }
        // Fewer than 255 clients leave at least one of the ids 1 to 255 free, so the result is
        // used without a check.
        const auto id = NextId();
        auto connection = std::make_shared<TcpConnection>(std::move(*socket), *id, SilenceTimeout);
        connection->Reader().MessageReceived.Add(this, &TcpSocketNetworkServer::OnMessage);
        // Listed before it is announced, so that a delegate can already send to the new client or
        // disconnect it.
        m_clients.push_back({std::move(connection), *id});
        m_delegates.ForEach([id = *id](INetworkServerDelegate& dlg) { dlg.OnClientConnected(id); });
    }
}

void TcpSocketNetworkServer::DropClosed() {
    // Walked backwards, so an erase moves only entries already visited. The upper bound keeps the
    // index inside the list when a delegate has removed clients too.
    for (auto i = std::ssize(m_clients) - 1; i >= 0 && i < std::ssize(m_clients); --i) {
        if (m_clients[i].TcpClient->Open()) {
            continue;
        }
        const std::uint8_t id = m_clients[i].Id;
        if (const auto& reader = m_clients[i].TcpClient->Reader(); reader.Malformed()) {
            m_dropped.Drop(reader.Fault());
        }
        m_clients.erase(m_clients.begin() + i);
        m_delegates.ForEach([id](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(id); });
    }
}

void TcpSocketNetworkServer::Receive() {
    // A handler may stop the server or drop clients, so the list is walked over a copy that keeps each connection.
    std::vector<ClientData> clients = m_clients;
    // An empty list must return here: the size is a divisor twice below.
    if (clients.empty()) {
        return;
    }
    // With three clients and m_firstRead at 4, 4 % 3 = 1, so the second client is read first and
    // the first one last.
    std::ranges::rotate(clients, clients.begin() + static_cast<std::ptrdiff_t>(m_firstRead % clients.size()));
    ++m_firstRead;
    // Four clients get 8,388,608 / 4 = 2,097,152 bytes each; with many clients the share stops
    // shrinking at ReadChunk.
    const std::size_t share = std::max(MaxPassBytes / clients.size(), TcpConnection::ReadChunk);
    std::size_t held = 0;
    for (const ClientData& client : clients) {
        held += client.TcpClient->Reader().Held();
    }
    for (const ClientData& client : clients) {
        // Asked again for each client, since a handler run by an earlier Pump may have stopped the
        // server or closed this connection.
        if (!m_running || !client.TcpClient->Open()) {
            continue;
        }
        const std::size_t before = client.TcpClient->Reader().Held();
        client.TcpClient->Pump(share);
        // Counted as it goes, so that no pass holds much more than the bound; a closed connection holds nothing.
        held = held - before + client.TcpClient->Reader().Held();
        if (held > MaxUnfinishedBytes) {
            // The running sum can be too high after a handler has closed another connection. The
            // call counts afresh before it closes anything, and its result replaces the sum.
            held = KeepUnfinishedWithin();
        }
    }
}

std::size_t TcpSocketNetworkServer::KeepUnfinishedWithin() {
    const auto held = [](const ClientData& client) { return client.TcpClient->Reader().Held(); };
    std::size_t unfinished = 0;
    for (const ClientData& client : m_clients) {
        unfinished += held(client);
    }
    while (unfinished > MaxUnfinishedBytes) {
        // A sum above the bound means some client holds bytes, so the list is not empty here.
        const auto largest = std::ranges::max_element(m_clients, {}, held);
        const std::size_t bytes = held(*largest);
        m_closedForMemory.Drop(Support::InvalidOperationException(
            "Client " + std::to_string(largest->Id) + " held " + std::to_string(bytes) +
            " bytes of a frame while the unfinished frames of all held more than " +
            std::to_string(MaxUnfinishedBytes) + ": it was closed."));
        // The closed client stays listed, so the copy walked by Receive and this list need no
        // repair; DropClosed erases and announces it at the end of the pass.
        largest->TcpClient->Close();
        // Only the room really given back is subtracted, measured after the close.
        unfinished -= bytes - held(*largest);
    }
    return unfinished;
}

void TcpSocketNetworkServer::OnMessage(const NetworkMessageData& data, IO::IReader& reader) {
    // The rest of a piece that was read before its connection was dropped is not heard.
    const std::uint8_t sender = data.ClientIds->front();
    if (!m_running || std::ranges::none_of(
                          m_clients, [sender](const ClientData& c) { return c.Id == sender && c.TcpClient->Open(); })) {
        return;
    }
    // Delegates get the message data alone; the payload's reader goes to the receiver, after them.
    m_delegates.ForEach([&data](INetworkServerDelegate& dlg) { dlg.OnMessageReceived(data); });
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

} // namespace Orvane::Network
