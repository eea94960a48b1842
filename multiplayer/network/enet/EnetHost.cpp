/*
 * Runs one ENet host, as server or client, and turns what happens on it into a queue that `Poll`
 * empties. On a connect the client sends the key; the server compares it and answers with
 * `Accepted`, and from then on messages pass. `m_peers` holds the handshake state by slot and
 * `peer->data` the session number; the two are set and cleared together. `m_mutex` keeps the
 * callers and the optional thread apart, as both touch the library's host. A server's destructor
 * leaves its host to `ClosingHosts`, which a later `Listen` on that address and port cuts short.
 */
#include "multiplayer/network/enet/EnetHost.h"

#include <enet/enet.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Orvane::Network {

namespace {

bool InitializeLibrary() {
    // The static makes the library start once, even when threads race to it, and a failure is
    // remembered rather than tried again.
    static const bool initialized = [] {
        if (enet_initialize() != 0) {
            return false;
        }
        // Exit handlers and destructors of statics run in reverse order. `Listen` comes through
        // here before it first uses `Closings()`, so the closing threads are joined before the
        // library is shut down under them.
        std::atexit(enet_deinitialize);
        return true;
    }();
    return initialized;
}

/// What a server sends once a peer has shown the right key.
constexpr std::uint8_t Accepted[] = {'O', 'K'};

// One packet may hold 4194320 bytes, and the packets waiting to be delivered from one peer
// 8388640, so a peer cannot make the host buffer without bound.
void Limit(ENetHost* host) {
    host->maximumPacketSize = EnetHost::MaxPacketSize;
    host->maximumWaitingData = EnetHost::MaxPacketSize * 2;
}

void DropAll(ENetHost* host) {
    for (std::size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer& peer = host->peers[i];
        if (peer.state != ENET_PEER_STATE_DISCONNECTED) {
            enet_peer_disconnect_now(&peer, 0);
        }
    }
}

bool AnyPeerLeft(const ENetHost* host) {
    return std::any_of(host->peers, host->peers + host->peerCount,
                       [](const ENetPeer& peer) { return peer.state != ENET_PEER_STATE_DISCONNECTED; });
}

/// Stopped servers whose peers are still being told goodbye, each on a thread of its own: a goodbye sent at once
/// overtakes what is still on its way to a peer, and the peer's library drops that. Each peer has until its goodbye is
/// acknowledged, and at most `EnetHost::DisconnectTimeout`; a new server on the same address and port ends the wait at
/// once. The program's end waits for them, so that a server that stops as its program ends still says its last words.
class ClosingHosts {
public:
    ClosingHosts() = default;
    ClosingHosts(const ClosingHosts&) = delete;
    ~ClosingHosts() {
        const std::scoped_lock lock(m_mutex);
        for (Closing& closing : m_closings) {
            // `Cut` stays unset here, so each thread finishes its goodbyes. They run side by side,
            // so the wait is about one `DisconnectTimeout` in all, not one for each server.
            closing.Thread.join();
        }
    }

    void Add(ENetHost* host, const ENetAddress& address) {
        const std::scoped_lock lock(m_mutex);
        // Threads that have finished are collected whenever another server closes. The join is
        // needed even then, because destroying a thread that is still joinable ends the program.
        std::erase_if(m_closings, [](Closing& closing) {
            if (!closing.Done->load()) {
                return false;
            }
            closing.Thread.join();
            return true;
        });
        // The flags are shared with the thread, because the entry itself moves when the vector
        // grows or an earlier entry is erased.
        auto cut = std::make_shared<std::atomic<bool>>(false);
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_closings.push_back({address, cut, done, std::thread(&ClosingHosts::Close, host, cut, done)});
    }

    /// Ends at once the wait of a server that holds the address and port.
    void Cut(const ENetAddress& address) {
        const std::scoped_lock lock(m_mutex);
        std::erase_if(m_closings, [&address](Closing& closing) {
            if (closing.Address.port != address.port ||
                (closing.Address.host != address.host && address.host != ENET_HOST_ANY &&
                 closing.Address.host != ENET_HOST_ANY)) {
                return false;
            }
            closing.Cut->store(true);
            // `Close` destroys its host before it ends, so after the join the socket is released
            // and the port can be bound again.
            closing.Thread.join();
            return true;
        });
    }

private:
    struct Closing {
        ENetAddress Address;
        std::shared_ptr<std::atomic<bool>> Cut;
        std::shared_ptr<std::atomic<bool>> Done;
        std::thread Thread;
    };

    static void Close(ENetHost* host, const std::shared_ptr<std::atomic<bool>>& cut,
                      const std::shared_ptr<std::atomic<bool>>& done) {
        const auto end = std::chrono::steady_clock::now() + EnetHost::DisconnectTimeout;
        ENetEvent event;
        while (!cut->load() && AnyPeerLeft(host) && std::chrono::steady_clock::now() < end) {
            // Waits at most 5 ms for traffic, which is also about how long a cut can go unnoticed.
            const int serviced = enet_host_service(host, &event, 5);
            if (serviced > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                // A received packet belongs to whoever services the host; nobody reads it any
                // more, but it has to be freed.
                enet_packet_destroy(event.packet);
            } else if (serviced > 0 && event.type == ENET_EVENT_TYPE_CONNECT) {
                // The socket still answers while it closes, so a peer that finishes connecting now
                // is turned away and does not prolong the wait.
                enet_peer_disconnect_now(event.peer, 0);
            } else if (serviced < 0) {
                break;
            }
        }
        DropAll(host);
        enet_host_destroy(host);
        // Set last, so that whoever sees it can join without waiting for the host to be torn down.
        done->store(true);
    }

    std::mutex m_mutex;
    std::vector<Closing> m_closings;
};

ClosingHosts& Closings() {
    static ClosingHosts closings;
    return closings;
}

} // namespace

// Takes over the library's host, which the destructor later destroys or passes on.
EnetHost::EnetHost(ENetHost* host, Options options, bool server)
    : m_host(host), m_options(std::move(options)), m_server(server) {
    Limit(m_host);
    if (m_options.PeersPerAddress > 0) {
        m_host->duplicatePeers = static_cast<std::size_t>(m_options.PeersPerAddress);
    }
    // Read back from the library, so that a request for port 0 yields the port really bound; the
    // destructor needs both values to name the closing server.
    m_listenHost = m_host->address.host;
    m_port = m_host->address.port;
    // The thread starts last, since it services the host at once and reads the members set above.
    if (m_options.UpdateTime > 0) {
        m_thread = std::thread(&EnetHost::RunThread, this);
    }
}

std::unique_ptr<EnetHost> EnetHost::Listen(const std::string& address, int port, Options options) {
    if (!InitializeLibrary()) {
        return nullptr;
    }
    ENetAddress local{};
    if (enet_address_set_host_ip(&local, address.c_str()) != 0) {
        return nullptr;
    }
    local.port = static_cast<enet_uint16>(port);
    if (port != 0) {
        // A server still closing on this port would make the bind below fail. Port 0 asks for a
        // free one and cannot clash.
        Closings().Cut(local);
    }
    // Two channels, one reliable and one unreliable, and no bandwidth limit in either direction. A
    // peer limit below 1 is raised to 1.
    ENetHost* host = enet_host_create(&local, static_cast<std::size_t>(std::max(options.PeerLimit, 1)), 2, 0, 0);
    if (host == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<EnetHost>(new EnetHost(host, std::move(options), true));
}

std::unique_ptr<EnetHost> EnetHost::Client(Options options) {
    if (!InitializeLibrary()) {
        return nullptr;
    }
    ENetAddress local{ENET_HOST_ANY, 0};
    if (!options.LocalAddress.empty() && enet_address_set_host_ip(&local, options.LocalAddress.c_str()) != 0) {
        return nullptr;
    }
    // Without a local address the library is given none and the system chooses; with one, port 0
    // still leaves the port to the system. The single peer slot allows one connection at a time.
    ENetHost* host = enet_host_create(options.LocalAddress.empty() ? nullptr : &local, 1, 2, 0, 0);
    if (host == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<EnetHost>(new EnetHost(host, std::move(options), false));
}

EnetHost::~EnetHost() {
    // The thread must have ended before the host is touched below, as that happens without the
    // mutex. It looks at the flag once a pass, so the join can take about one `UpdateTime`.
    m_stopping = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_server) {
        SayGoodbye();
        // From here the closing thread owns the host and destroys it, so the destructor must not
        // touch it again.
        Closings().Add(m_host, {m_listenHost, static_cast<enet_uint16>(m_port)});
        return;
    }
    // What is queued goes out before the goodbyes.
    enet_host_flush(m_host);
    DropAll(m_host);
    enet_host_destroy(m_host);
}

void EnetHost::SayGoodbye() {
    for (std::size_t i = 0; i < m_host->peerCount; ++i) {
        ENetPeer& peer = m_host->peers[i];
        // The library sets `incomingPeerID` to the peer's index in the host's array, which is why
        // it serves as the key of `m_peers`.
        const auto info = m_peers.find(peer.incomingPeerID);
        const bool accepted =
            peer.data != nullptr && info != m_peers.end() && info->second.State == PeerState::Accepted;
        if (peer.state == ENET_PEER_STATE_CONNECTED && accepted) {
            // The 0 keeps the library's default retry limit, while equal minimum and maximum times
            // bound the wait for an acknowledgement.
            enet_peer_timeout(&peer, 0, static_cast<enet_uint32>(DisconnectTimeout.count()),
                              static_cast<enet_uint32>(DisconnectTimeout.count()));
            enet_peer_disconnect_later(&peer, 0);
        } else if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.state != ENET_PEER_STATE_DISCONNECT_LATER &&
                   peer.state != ENET_PEER_STATE_DISCONNECTING) {
            enet_peer_disconnect_now(&peer, 0);
        }
        peer.data = nullptr;
    }
    m_peers.clear();
}

std::optional<EnetPeerId> EnetHost::Connect(const std::string& host, int port) {
    ENetAddress remote{};
    if (enet_address_set_host_ip(&remote, host.c_str()) != 0) {
        return std::nullopt;
    }
    remote.port = static_cast<enet_uint16>(port);
    const std::scoped_lock lock(m_mutex);
    // Gives null when no slot is free, as when a client's one slot still holds an earlier
    // connection.
    ENetPeer* peer = enet_host_connect(m_host, &remote, 2, 0);
    if (peer == nullptr) {
        return std::nullopt;
    }
    // The session number is stored in the pointer itself and is never dereferenced. Counting
    // starts at 1, so null can mean that the slot has no session.
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(++m_sessions));
    m_peers[peer->incomingPeerID] = {PeerState::Pending, std::chrono::steady_clock::now()};
    // With no thread nothing would leave before the next `Poll`, so it is sent now; otherwise the
    // next pass sends it.
    if (m_options.UpdateTime <= 0) {
        enet_host_flush(m_host);
    }
    return IdOf(peer);
}

void EnetHost::Send(EnetPeerId id, std::span<const std::uint8_t> data, bool reliable) {
    const std::scoped_lock lock(m_mutex);
    ENetPeer* peer = Find(id);
    const auto info = m_peers.find(id.Index);
    // A message to a peer that is gone, leaving or still in its handshake is dropped without a
    // word to the caller.
    if (peer == nullptr || peer->state != ENET_PEER_STATE_CONNECTED || info == m_peers.end() ||
        info->second.State != PeerState::Accepted) {
        return;
    }
    // The library cuts a packet into fragments well before it fills a datagram, and sends those reliably unless told
    // otherwise; the flag changes nothing for a packet that goes whole.
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    // The library copies the bytes, so the span need not outlive the call.
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (packet == nullptr) {
        return;
    }
    // A successful send hands the packet to the library; after a failed one it is still ours to
    // free.
    if (enet_peer_send(peer, reliable ? ReliableChannel : UnreliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
    if (m_options.UpdateTime <= 0) {
        enet_host_flush(m_host);
    }
}

void EnetHost::Disconnect(EnetPeerId id) {
    const std::scoped_lock lock(m_mutex);
    if (ENetPeer* peer = Find(id)) {
        // A peer that never acknowledges the goodbye would hold its slot for the library's full time-out; what is
        // queued for it has this long to go out.
        enet_peer_timeout(peer, 0, static_cast<enet_uint32>(DisconnectTimeout.count()),
                          static_cast<enet_uint32>(DisconnectTimeout.count()));
        // The peer's entry and session stay, so that the library's later disconnect event is still
        // recognised and announced by `OnDisconnect`.
        enet_peer_disconnect_later(peer, 0);
        if (m_options.UpdateTime <= 0) {
            enet_host_flush(m_host);
        }
    }
}

void EnetHost::DisconnectNow(EnetPeerId id) {
    const std::scoped_lock lock(m_mutex);
    if (ENetPeer* peer = Find(id)) {
        const auto info = m_peers.find(id.Index);
        // Worked out before the entry is erased. A server announces only the end of a peer it had
        // announced as connected, while a client also hears that an attempt still pending is over.
        const bool announced = !m_server || (info != m_peers.end() && info->second.State == PeerState::Accepted);
        enet_peer_disconnect_now(peer, 0);
        m_peers.erase(id.Index);
        peer->data = nullptr;
        // The library reports no event for a peer it drops at once.
        if (announced) {
            m_events.push_back({EnetEvent::Kind::Disconnected, id, {}});
        }
    }
}

std::vector<EnetEvent> EnetHost::Poll() {
    const std::scoped_lock lock(m_mutex);
    if (m_options.UpdateTime <= 0) {
        Service();
    }
    // Takes the whole queue and leaves it empty under the lock, so each event is handed out once.
    return std::exchange(m_events, {});
}

int EnetHost::RoundTripTime(EnetPeerId id) const {
    const std::scoped_lock lock(m_mutex);
    const ENetPeer* peer = Find(id);
    return peer != nullptr ? static_cast<int>(peer->roundTripTime) : -1;
}

void EnetHost::RunThread() {
    while (!m_stopping) {
        {
            // Held for the pass but not for the sleep, so callers can send and poll in between.
            const std::scoped_lock lock(m_mutex);
            Service();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_options.UpdateTime));
    }
}

void EnetHost::Service() {
    ENetEvent event;
    int serviced = 0;
    // A timeout of 0 never blocks; the loop goes on until the library has no more events or fails.
    while ((serviced = enet_host_service(m_host, &event, 0)) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnReceive(event.peer, event.channelID, std::span(event.packet->data, event.packet->dataLength));
            // `OnReceive` copies what it keeps, so the packet can be freed right after it.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    if (serviced < 0) {
        // Kept at once, before another call can overwrite it.
        const int code = errno;
        if (auto text = m_errors.Take(code, std::chrono::steady_clock::now())) {
            m_events.push_back({EnetEvent::Kind::Error, {}, {}, code, std::move(*text)});
        }
    }
    DropSlowHandshakes();
    // Sends what the handlers queued in this pass, such as a key or an acceptance, without waiting
    // for the next.
    enet_host_flush(m_host);
}

std::optional<std::string> ErrorRate::Take(int code, std::chrono::steady_clock::time_point now) {
    // With an interval of 1000 ms, failures at 0, 300, 600 and 1000 ms give a text at 0, two
    // silent counts, and at 1000 a text ending in "(2 more since the last one told)". The error
    // number plays no part: a different error within the interval is only counted too.
    if (m_lastTold && now - *m_lastTold < m_interval) {
        ++m_untold;
        return std::nullopt;
    }
    std::string text = "The network library could not send or receive: " + std::string(std::strerror(code));
    if (m_untold > 0) {
        text += " (" + std::to_string(m_untold) + " more since the last one told)";
    }
    m_lastTold = now;
    m_untold = 0;
    return text;
}

void EnetHost::OnConnect(ENetPeer* peer) {
    // A server only opens a pending entry and starts its clock; the peer is announced once its key
    // has matched. A client already has its session from `Connect` and answers with the key.
    if (m_server) {
        peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(++m_sessions));
        m_peers[peer->incomingPeerID] = {PeerState::Pending, std::chrono::steady_clock::now()};
        return;
    }
    const auto& key = m_options.ConnectionKey;
    ENetPacket* packet = enet_packet_create(key.data(), key.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(peer, ReliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void EnetHost::OnReceive(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> data) {
    const auto found = m_peers.find(peer->incomingPeerID);
    // A peer that was dropped or told goodbye has no entry or session left, and what still arrives
    // from it is ignored.
    if (found == m_peers.end() || peer->data == nullptr) {
        return;
    }
    if (found->second.State == PeerState::Accepted) {
        m_events.push_back({EnetEvent::Kind::Received, IdOf(peer), IO::Bytes(data.begin(), data.end())});
        return;
    }
    if (!m_server) {
        // The acceptance is the first reliable packet, but an unreliable one sent after it may overtake it when it has
        // to be sent again; such a packet is dropped, so that the acceptance is never taken for a message.
        if (channel == ReliableChannel && std::ranges::equal(data, Accepted)) {
            found->second.State = PeerState::Accepted;
            m_events.push_back({EnetEvent::Kind::Connected, IdOf(peer), {}});
        }
        return;
    }
    const auto& key = m_options.ConnectionKey;
    // The sizes are compared first, because `std::equal` takes the key to be at least as long as
    // the data.
    if (data.size() != key.size() || !std::equal(data.begin(), data.end(), key.begin())) {
        m_peers.erase(found);
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    found->second.State = PeerState::Accepted;
    // Queued before the `Connected` event, and under the same lock, so no caller can send to this
    // peer earlier. The acceptance is therefore the first reliable packet the client gets, as its
    // side of the handshake expects.
    ENetPacket* packet = enet_packet_create(Accepted, sizeof Accepted, ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(peer, ReliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
    m_events.push_back({EnetEvent::Kind::Connected, IdOf(peer), {}});
}

void EnetHost::OnDisconnect(ENetPeer* peer) {
    const auto found = m_peers.find(peer->incomingPeerID);
    if (found == m_peers.end() || peer->data == nullptr) {
        return;
    }
    // A client is told even when the handshake never finished, which is how a failed attempt to
    // connect comes out.
    const bool announced = found->second.State == PeerState::Accepted || !m_server;
    // Taken before `peer->data` is cleared, since the session number is read from there.
    const EnetPeerId id = IdOf(peer);
    m_peers.erase(found);
    peer->data = nullptr;
    if (announced) {
        m_events.push_back({EnetEvent::Kind::Disconnected, id, {}});
    }
}

void EnetHost::DropSlowHandshakes() {
    if (!m_server) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        // With the default of 5000 ms a peer goes at the first pass after more than 5000 ms, so
        // the pause between passes adds to its time. Accepted peers have no deadline here.
        if (it->second.State == PeerState::Pending && now - it->second.Since > m_options.HandshakeTimeout) {
            ENetPeer& peer = m_host->peers[it->first];
            peer.data = nullptr;
            enet_peer_disconnect_now(&peer, 0);
            // `erase` returns the next entry, so the loop does not advance a second time.
            it = m_peers.erase(it);
        } else {
            ++it;
        }
    }
}

ENetPeer* EnetHost::Find(EnetPeerId id) const {
    if (id.Index >= m_host->peerCount) {
        return nullptr;
    }
    ENetPeer* peer = &m_host->peers[id.Index];
    // The session must match as well as the slot: once slot 3 has passed from session 7 to session
    // 9, an id of {3, 7} finds nothing. Session 0 is refused because it would equal the null of a
    // free slot, as a default `EnetPeerId` does.
    return peer->data == reinterpret_cast<void*>(static_cast<std::uintptr_t>(id.Session)) && id.Session != 0 ? peer
                                                                                                             : nullptr;
}

EnetPeerId EnetHost::IdOf(const ENetPeer* peer) {
    // Undoes the cast that stored the session, so it holds only while the peer's data is set.
    return {peer->incomingPeerID, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data))};
}

} // namespace Orvane::Network
