#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/network/NameLookup.h"
#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/hostnet/HostNetTopology.h"

#include <bitset>

namespace Orvane::Network {

/// A client over the engine's own networking layer, which maps each message type t to the layer's id t + 49 and the
/// layer's connection events to the delegates. The layer works once a frame, in the scheduler's pass. A server named by
/// a host name is looked up on a thread of its own first, so that no pass waits on the network.
class HostNetNetworkClient : public NetworkClientBase<>, public Utils::IUpdateable {
public:
    static constexpr const char* DefaultServerAddr = "localhost";

    /// How long the look-up of a host name may take before the connect is given up and announced as a disconnection.
    std::chrono::milliseconds LookupTimeout{30000};
    /// How a host name is looked up, on the look-up's own thread; the system's resolver unless a test sets another.
    NameLookup::Resolver Resolver = [](const std::string& host, int port) {
        return ResolveHost(host, port, SOCK_DGRAM);
    };

    /// An empty address means `DefaultServerAddr`. Without a scheduler the owner calls `Update`.
    HostNetNetworkClient(std::string serverAddress, int serverPort, std::optional<HostNetTopology> topology = {},
                         std::shared_ptr<Utils::IUpdateScheduler> scheduler = nullptr);
    ~HostNetNetworkClient() override;

    /// The layer's id of this end of the connection while connected, else 0.
    [[nodiscard]] std::uint8_t ClientId() const override;
    [[nodiscard]] bool Connected() const override { return m_client && m_connected; }
    /// While the connection is still leaving, ends it at once and announces that before it connects again. An address
    /// that the layer cannot use, as an IPv6 one, is announced as a disconnection at the next pass.
    void Connect() override;
    /// Announced when the layer reports it; what the layer has taken in meanwhile is not delivered.
    void Disconnect() override;

    /// A delegate added while connected hears that too.
    void AddDelegate(INetworkClientDelegate* dlg) override;

    /// The layer's estimate: half the round trip.
    [[nodiscard]] int GetDelay(int networkTimestamp) const override;

    /// To the server; the header's ids play no part.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Dispose() override;

    void Update() override;

private:
    /// Whether the connection to the first address that the layer can reach has been begun.
    bool Begin(const std::vector<SocketAddress>& addresses);
    /// Goes on with the look-up of the server's name, if one is under way.
    void Resolve();
    void RegisterHandlers();
    void UnregisterHandlers() { m_handlers.reset(); }
    void Dispatch(const EnetEvent& event);
    /// The connection has ended, or has been let go: the delegates hear of it.
    void Ended();
    void OnMessage(std::uint16_t id, IO::SystemBinaryReader& reader);
    void OnFail(IO::SystemBinaryReader& reader);

    std::shared_ptr<EnetHost> m_client;
    std::optional<EnetPeerId> m_connection;
    NameLookup m_lookup;
    std::chrono::steady_clock::time_point m_lookupStarted;
    bool m_connected = false;
    /// From `Disconnect` until the layer reports the end.
    bool m_leaving = false;
    /// From a `Connect` to an address that the layer cannot use to the pass that announces it.
    bool m_refused = false;
    std::string m_serverAddr;
    int m_serverPort;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::bitset<65536> m_handlers;
    DroppedMessages m_dropped{"Engine networking client"};
};

} // namespace Orvane::Network
