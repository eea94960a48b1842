/*
 * Listens for clients and keeps `m_connections`, the table that ties the layer's peers to the
 * client ids used by callers. `Update` passes polled events to `Dispatch`, which adds and removes
 * entries and forwards messages; `Fail`, `CreateMessage` and `DisconnectClient` pick their peers
 * from the same table. An entry is removed before its disconnection is announced, so a delegate
 * never finds the departed client still listed.
 */
#include "multiplayer/network/hostnet/HostNetNetworkServer.h"

#include "multiplayer/network/hostnet/HostNetNetworkMessage.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <atomic>

namespace Orvane::Network {

namespace {

// Shared by all servers in the process and never lowered, so a server that is stopped and started
// again gets a new number.
std::atomic<int> g_hosts = 0;

} // namespace

HostNetNetworkServer::HostNetNetworkServer(std::shared_ptr<Utils::IUpdateScheduler> scheduler, int port,
                                           std::optional<HostNetTopology> topology)
    : m_updateScheduler(std::move(scheduler)), m_port(port),
      m_maxConnections(topology.value_or(HostNetTopology{}).MaxConnections) {
    if (m_updateScheduler) {
        m_updateScheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
    RegisterHandlers();
}

HostNetNetworkServer::~HostNetNetworkServer() {
    // Cleared before `Dispose` so that the `Stop` inside it announces nothing while the object is
    // being destroyed.
    m_delegates.Clear();
    Dispose();
}

void HostNetNetworkServer::RegisterHandlers() {
    UnregisterHandlers();
    // The failure id is left out because the server only sends it.
    for (const std::uint16_t id : {HostNetMsgType::Connect, HostNetMsgType::Disconnect, HostNetMsgType::Error}) {
        m_handlers.set(id);
    }
    for (int id = HostNetMsgType::FirstMessage; id <= HostNetMsgType::LastMessage; ++id) {
        m_handlers.set(static_cast<std::size_t>(id));
    }
}

void HostNetNetworkServer::Start() {
    if (m_running) {
        return;
    }
    // The inner `max` keeps the upper bound of the clamp from falling below the lower one, which
    // `std::clamp` requires. With 8 connections a setting of 20 becomes 8 and a setting of 0
    // becomes 1; with 0 connections the result is 1.
    m_server = EnetHost::Listen(ListenAddress, m_port,
                                {"", 0, m_maxConnections, EnetHost::DefaultHandshakeTimeout,
                                 std::clamp(PeersPerAddress, 1, std::max(m_maxConnections, 1))});
    if (!m_server) {
        throw Support::Exception("Failed to start.");
    }
    // Replaces the requested port with the one the host reports, so a later `Start` asks for that
    // port again.
    m_port = m_server->Port();
    m_hostId = g_hosts++;
    // Set before the announcement, so a delegate can already use or stop the server from its
    // callback.
    m_running = true;
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStarted(); });
}

void HostNetNetworkServer::Stop() {
    if (!m_running) {
        return;
    }
    m_server.reset();
    m_hostId = -1;
    m_running = false;
    // The table is emptied before the first delegate is told, and the loop runs over the list
    // taken out of it, so callbacks cannot disturb the iteration. `m_running` is false by now, so
    // a nested `Stop` returns at once.
    for (const Connection& connection : std::exchange(m_connections, {})) {
        m_delegates.ForEach([id = connection.Id](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(id); });
    }
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStopped(); });
}

void HostNetNetworkServer::Fail(const Base::Error& err) {
    if (!m_running) {
        return;
    }
    std::vector<EnetPeerId> all;
    for (const Connection& connection : m_connections) {
        all.push_back(connection.Peer);
    }
    HostNetNetworkMessage message(HostNetMsgType::Fail, true, m_server, std::move(all));
    // The client's `OnFail` reads this string back, reports it and then disconnects. The view is
    // used within this one statement, so a temporary string lives long enough.
    message.Writer().Write(std::string_view(err.ToString()));
    message.Send();
}

void HostNetNetworkServer::DisconnectClient(std::uint8_t clientId) {
    const auto found = std::ranges::find(m_connections, clientId, &Connection::Id);
    if (found == m_connections.end()) {
        return;
    }
    // Copied because erasing invalidates `found`.
    const EnetPeerId peer = found->Peer;
    // Removed now rather than when the layer reports the end: that later event finds no entry in
    // `Dispatch`, so the disconnection is announced once, and messages still arriving from this
    // peer are dropped.
    m_connections.erase(found);
    m_server->Disconnect(peer);
    if (m_handlers.test(HostNetMsgType::Disconnect)) {
        m_delegates.ForEach([clientId](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(clientId); });
    }
}

int HostNetNetworkServer::GetTimestamp() const {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Keeps the low 32 bits, so the value wraps: 2147483647 is followed by -2147483648, after
    // about 24.9 days of the clock.
    return static_cast<int>(
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

std::unique_ptr<INetworkMessage> HostNetNetworkServer::CreateMessage(const NetworkMessageData& data) {
    std::vector<EnetPeerId> targets;
    // An empty list means everyone, just like no list. A list that names only unknown ids reaches
    // nobody: ids without a connection are skipped, so {3, 9} with only 3 connected gives one
    // target. A repeated id is sent to twice.
    if (data.ClientIds && !data.ClientIds->empty()) {
        for (const std::uint8_t id : *data.ClientIds) {
            const auto found = std::ranges::find_if(m_connections, [id](const Connection& c) { return c.Id == id; });
            if (found != m_connections.end()) {
                targets.push_back(found->Peer);
            }
        }
    } else {
        for (const Connection& connection : m_connections) {
            targets.push_back(connection.Peer);
        }
    }
    return std::make_unique<HostNetNetworkMessage>(data, m_server, std::move(targets));
}

void HostNetNetworkServer::Dispose() {
    // Runs while the delegates are still there, so unlike the destructor a direct call does
    // announce the disconnections and the stop.
    Stop();
    UnregisterHandlers();
    m_delegates.Clear();
    m_receiver = nullptr;
    if (m_updateScheduler) {
        m_updateScheduler->Remove(this);
    }
}

void HostNetNetworkServer::Update() {
    DispatchPolledEvents(m_server, [this](const EnetEvent& event) { Dispatch(event); });
}

// The pointer leads into `m_connections` and holds only until the table next changes.
const HostNetNetworkServer::Connection* HostNetNetworkServer::Find(EnetPeerId peer) const {
    const auto found = std::ranges::find_if(m_connections, [peer](const Connection& c) { return c.Peer == peer; });
    return found != m_connections.end() ? &*found : nullptr;
}

void HostNetNetworkServer::Dispatch(const EnetEvent& event) {
    switch (event.Type) {
    case EnetEvent::Kind::Connected: {
        // The layer numbers its connections from 0 and reuses the numbers; 0 stands for no client here.
        const auto id = static_cast<std::uint8_t>(event.Peer.Index + 1);
        // Listed before the announcement, so a delegate can already send to the new client from
        // `OnClientConnected`.
        m_connections.push_back({event.Peer, id});
        if (m_handlers.test(HostNetMsgType::Connect)) {
            m_delegates.ForEach([id](INetworkServerDelegate& dlg) { dlg.OnClientConnected(id); });
        }
        break;
    }
    case EnetEvent::Kind::Disconnected: {
        const Connection* connection = Find(event.Peer);
        // The entry is already gone when `DisconnectClient` ended the connection and announced it.
        if (connection == nullptr) {
            return;
        }
        // Taken before the erase, after which `connection` no longer points to this entry.
        const std::uint8_t id = connection->Id;
        std::erase_if(m_connections, [&event](const Connection& c) { return c.Peer == event.Peer; });
        if (m_handlers.test(HostNetMsgType::Disconnect)) {
            m_delegates.ForEach([id](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(id); });
        }
        break;
    }
    case EnetEvent::Kind::Error:
        if (m_handlers.test(HostNetMsgType::Error)) {
            const Base::Error err(event.Code, event.Text);
            m_delegates.ForEach([&err](INetworkServerDelegate& dlg) { dlg.OnNetworkError(err); });
        }
        break;
    case EnetEvent::Kind::Received: {
        const Connection* connection = Find(event.Peer);
        if (connection == nullptr || event.Data.size() < 2) {
            return;
        }
        IO::SystemBinaryReader reader(event.Data);
        const std::uint16_t id = reader.ReadUInt16();
        // Clients may send framework messages only, 49 to 256; the layer's own ids and the failure
        // id are ignored.
        if (id < HostNetMsgType::FirstMessage || !m_handlers.test(id)) {
            return;
        }
        // Id 49 becomes type 0. The sender is the only client id in the header, so passing the
        // header on to `CreateMessage` addresses a reply to that client alone.
        const NetworkMessageData header{HostNetMsgType::ConvertType(id), false,
                                        std::vector<std::uint8_t>{connection->Id}};
        // The receiver reads the body before the delegates are told, and they get only the header.
        if (const auto receiver = m_receiver.Get()) {
            HostNetNetworkReader body(reader);
            receiver->OnMessageReceived(header, body);
        }
        m_delegates.ForEach([&header](INetworkServerDelegate& dlg) { dlg.OnMessageReceived(header); });
        break;
    }
    }
}

} // namespace Orvane::Network
