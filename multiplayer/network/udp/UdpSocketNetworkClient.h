#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NameLookup.h"
#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/udp/UdpSocketMessageReader.h"

namespace Orvane::Network {

/// A client of a reliable-UDP server. The library works on its own thread; connecting and disconnecting are announced
/// in a later scheduler pass, when the library reports them. A server named by a host name is looked up on a thread of
/// its own first, so that no pass waits on the network.
class UdpSocketNetworkClient : public NetworkClientBase<>, public Utils::IUpdateable {
public:
    UdpSocketNetworkClient(std::shared_ptr<Utils::IUpdateScheduler> scheduler, std::string connectionKey,
                           int updateTime);
    ~UdpSocketNetworkClient() override;

    std::string ServerAddress = "127.0.0.1";
    int ServerPort = 8888;
    /// How long the look-up of a host name may take before the connect is given up and announced as a disconnection;
    /// the library's own handshake then has as long again.
    std::chrono::milliseconds LookupTimeout{30000};
    /// How a host name is looked up, on the look-up's own thread; the system's resolver unless a test sets another.
    NameLookup::Resolver Resolver = [](const std::string& host, int port) {
        return ResolveHost(host, port, SOCK_DGRAM);
    };

    /// The server gives no id over this transport: throws `NotSupportedException`.
    [[nodiscard]] std::uint8_t ClientId() const override;
    [[nodiscard]] bool Connected() const override { return m_connected; }
    /// A server that cannot be reached, or an address that cannot be resolved within `LookupTimeout`, is announced as a
    /// disconnection. Called while a disconnection is on its way, it announces that one and begins anew.
    void Connect() override;
    /// Announced when the library reports it, or at the next pass while the server's name is being looked up; what the
    /// library had already taken in is no longer delivered.
    void Disconnect() override;

    [[nodiscard]] int GetDelay(int) const override { return 0; }

    /// To the server; nowhere before `Connect`.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    /// Lets everything go without announcing it.
    void Dispose() override;

    void Update() override;

    /// Connections ended for a datagram that holds no message.
    [[nodiscard]] const DroppedMessages& Dropped() const { return m_dropped; }

private:
    void OnMessage(const NetworkMessageData& data, IO::IReader& reader);
    /// `host` is the one that queued the event, which a handler may have let go of meanwhile.
    void Dispatch(const EnetEvent& event, EnetHost& host);
    void OnDisconnected();
    void Stop();
    /// Begins the connection to the first address that the library can reach, or refuses it.
    void Begin(const std::vector<SocketAddress>& addresses);
    /// Whether the look-up of the server's name, if one is under way, has ended.
    bool Resolve();

    std::shared_ptr<UdpSocketMessageReader> m_reader = std::make_shared<UdpSocketMessageReader>(0);
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::shared_ptr<EnetHost> m_manager;
    std::optional<EnetPeerId> m_peer;
    NameLookup m_lookup;
    std::chrono::steady_clock::time_point m_lookupStarted;
    std::string m_connectionKey;
    int m_updateTime;
    bool m_connected = false;
    bool m_refused = false;
    /// From a call of `Disconnect`, or a malformed datagram, to the end of the connection: nothing more is delivered.
    bool m_disconnecting = false;
    DroppedMessages m_dropped{"UDP client"};
};

} // namespace Orvane::Network
