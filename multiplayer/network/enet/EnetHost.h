#pragma once

#include "framework/core/serialization/Stream.h"
#include "multiplayer/network/FirstException.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace Orvane::Network {

/// A peer of a host: its slot, which the library reuses, and the session that tells one occupant of the slot from the
/// next.
struct EnetPeerId {
    std::uint16_t Index = 0;
    std::uint32_t Session = 0;

    bool operator==(const EnetPeerId&) const = default;
};

/// What happened on a host, for the thread that polls it.
struct EnetEvent {
    enum class Kind { Connected, Disconnected, Received, Error };

    Kind Type;
    EnetPeerId Peer;
    IO::Bytes Data;
    /// The system's error number, for an error.
    int Code = 0;
    /// What went wrong, for an error.
    std::string Text;
};

/// Tells a failure that comes again and again, as that of a socket that fails at every pass, at most once in a while,
/// with the system's text for it and a count of those it did not tell.
class ErrorRate {
public:
    explicit ErrorRate(std::chrono::milliseconds interval) : m_interval(interval) {}

    /// The text to tell of the system's error `code` now; none while the last one told is more recent than the
    /// interval.
    [[nodiscard]] std::optional<std::string> Take(int code, std::chrono::steady_clock::time_point now);

private:
    std::chrono::milliseconds m_interval;
    std::optional<std::chrono::steady_clock::time_point> m_lastTold;
    int m_untold = 0;
};

/// The one wrapper around the reliable-UDP library, shared by the UDP and the engine-networking transports.
///
/// A peer counts as connected only once it has shown the host's connection key in its first reliable packet, which the
/// host acknowledges: the library's own connect data is too short for a key. A peer that shows another key, or none
/// within `HandshakeTimeout`, is dropped unannounced. Packets are bounded by `MaxPacketSize`.
///
/// With an update time the library runs on a thread of its own, every so many milliseconds, and only queues events;
/// without, it works inside `Poll`. Either way every event reaches the caller through `Poll`.
class EnetHost {
public:
    static constexpr std::size_t MaxPacketSize = (std::size_t{1} << 22) + 16;
    static constexpr std::chrono::milliseconds DefaultHandshakeTimeout{5000};
    /// What the servers let one address hold of their slots unless told otherwise: room for the players of a match
    /// behind one router, and for each of them coming back while its old connection is still leaving.
    static constexpr int DefaultPeersPerAddress = 16;
    /// How long a peer that has been told to go may keep its slot without acknowledging.
    static constexpr std::chrono::milliseconds DisconnectTimeout{1000};
    /// A failing socket fails at every pass: its errors are told at most once in this time, with a count of the rest.
    static constexpr std::chrono::milliseconds ErrorInterval{1000};
    static constexpr std::uint8_t ReliableChannel = 0;
    static constexpr std::uint8_t UnreliableChannel = 1;

    struct Options {
        std::string ConnectionKey;
        /// Milliseconds between the library's passes on its thread; 0 for no thread.
        int UpdateTime = 0;
        int PeerLimit = 1;
        std::chrono::milliseconds HandshakeTimeout = DefaultHandshakeTimeout;
        /// For a host that listens, the most of its slots that peers from one address may hold, those still showing
        /// the key or leaving included; beyond it the library ignores a connect from there. 0 for no bound.
        int PeersPerAddress = 0;
        /// For a host that connects out, the numeric address to send from; empty for any.
        std::string LocalAddress;
    };

    /// Listens on a numeric address; port 0 takes a free one. Null when the port cannot be bound.
    [[nodiscard]] static std::unique_ptr<EnetHost> Listen(const std::string& address, int port, Options options);
    /// A host that connects out. Null when the library cannot make one.
    [[nodiscard]] static std::unique_ptr<EnetHost> Client(Options options);

    EnetHost(const EnetHost&) = delete;
    /// A client sends what is queued, then drops its peer at once. A server's peers each get what is queued for them
    /// before their goodbye, which they have `DisconnectTimeout` to acknowledge; that goes on on a thread of its own,
    /// so the destructor does not wait, and a server that listens on the same port again ends it at once.
    ~EnetHost();

    /// Starts a connection to a numeric address; null when it cannot be begun, as for a host name, which its caller
    /// looks up off the game thread.
    [[nodiscard]] std::optional<EnetPeerId> Connect(const std::string& host, int port);
    /// Large unreliable packets go as unreliable fragments, so that they stay unreliable.
    void Send(EnetPeerId peer, std::span<const std::uint8_t> data, bool reliable);
    /// Once what is queued for the peer has gone out, or `DisconnectTimeout` has passed without its acknowledging.
    void Disconnect(EnetPeerId peer);
    void DisconnectNow(EnetPeerId peer);

    [[nodiscard]] std::vector<EnetEvent> Poll();

    [[nodiscard]] int Port() const { return m_port; }
    /// Milliseconds, as the library measures them; -1 for a peer that is gone.
    [[nodiscard]] int RoundTripTime(EnetPeerId peer) const;

private:
    enum class PeerState { Pending, Accepted };

    struct PeerInfo {
        PeerState State;
        std::chrono::steady_clock::time_point Since;
    };

    EnetHost(_ENetHost* host, Options options, bool server);

    void Service();
    void OnConnect(_ENetPeer* peer);
    void OnReceive(_ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> data);
    void OnDisconnect(_ENetPeer* peer);
    void DropSlowHandshakes();
    /// Tells every peer that has shown the key to go once what is queued for it has gone, and drops the others.
    void SayGoodbye();
    [[nodiscard]] _ENetPeer* Find(EnetPeerId peer) const;
    [[nodiscard]] static EnetPeerId IdOf(const _ENetPeer* peer);
    void RunThread();

    _ENetHost* m_host;
    Options m_options;
    bool m_server;
    int m_port = 0;
    /// The address listened on, as the library holds it.
    std::uint32_t m_listenHost = 0;
    std::uint32_t m_sessions = 0;
    std::unordered_map<std::uint16_t, PeerInfo> m_peers;
    std::vector<EnetEvent> m_events;
    ErrorRate m_errors{ErrorInterval};
    mutable std::mutex m_mutex;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

/// Hands each event that the endpoint's host has queued to `dispatch`, in order, and stops once a handler has let go
/// of that host: what is left belongs to a host that is gone. A handler that throws does not cost the events after it;
/// the first exception comes out at the end.
template <class Dispatch>
void DispatchPolledEvents(const std::shared_ptr<EnetHost>& endpointHost, Dispatch&& dispatch) {
    if (!endpointHost) {
        return;
    }
    FirstException first;
    const auto host = endpointHost;
    for (const EnetEvent& event : host->Poll()) {
        if (endpointHost != host) {
            break;
        }
        first.Run([&] { dispatch(event); });
    }
    first.Rethrow();
}

} // namespace Orvane::Network
