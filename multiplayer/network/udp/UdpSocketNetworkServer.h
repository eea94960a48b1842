#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/udp/UdpSocketMessageReader.h"

#include <deque>

namespace Orvane::Network {

/// A server of reliable-UDP peers, each message one datagram. The library works on its own thread and queues its
/// events; the scheduler's pass hands them on, so every callback runs on the caller's thread.
///
/// Ids run 1, 2, 3, ... in order of connection; past 255 they go round again, skipping those in use. The server gives
/// at most its peer limit of ids, and never more than 255. A peer that has shown the key while every id is taken waits
/// in a line, in the order it came, without an id: it is not announced, what it sends is not heard, and it takes the
/// first id that comes free. The library has room for as many peers waiting as there are ids (`WaitingRoom`), beyond
/// which it ignores a connect, so that peers sent away and back at once come back behind those who waited. Peers from
/// one address hold no more of all that than `AddressLimit()`.
class UdpSocketNetworkServer : public NetworkServerBase<>, public Utils::IUpdateable {
public:
    static constexpr const char* DefaultAddress = "127.0.0.1";
    static constexpr int DefaultPort = 8888;
    static constexpr int DefaultPeerLimit = 100;
    /// The key that clients and servers share unless the settings give another.
    static constexpr const char* DefaultConnectionKey = "OrvaneUdpNetworks";
    static constexpr int DefaultUpdateTime = 10;
    /// The most ids a server gives at once.
    static constexpr int MaxIds = 255;

    struct ClientData {
        EnetPeerId Client;
        std::uint8_t Id;
        std::shared_ptr<UdpSocketMessageReader> Reader;
    };

    UdpSocketNetworkServer(std::shared_ptr<Utils::IUpdateScheduler> scheduler, int peerLimit = DefaultPeerLimit,
                           std::string connectionKey = DefaultConnectionKey, int updateTime = DefaultUpdateTime);
    ~UdpSocketNetworkServer() override;

    /// 0 takes a free port at `Start`, which this then reads.
    int Port = DefaultPort;
    /// The numeric address to listen on.
    std::string Address = DefaultAddress;
    /// The most that peers from one address may hold of the ids and the places in the line together (and of the
    /// library's slots, those still showing the key or leaving included), and never more than the ids: a crowd from
    /// one address then leaves room for everyone else, while the players of a match behind one router all get in.
    int PeersPerAddress = EnetHost::DefaultPeersPerAddress;

    [[nodiscard]] std::string Id() const override { return {}; }
    /// Throws `SocketException`, still stopped, when it cannot listen.
    void Start() override;
    void Stop() override;
    /// Only reports the error to the delegates.
    void Fail(const Base::Error& err) override;
    /// The peer is let go once what is queued for it has gone.
    void DisconnectClient(std::uint8_t clientId) override;

    /// Whole seconds since the epoch.
    [[nodiscard]] int GetTimestamp() const override;

    /// To the clients named, or to all, whom the header then names.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    /// Lets everything go without announcing it.
    void Dispose() override;

    void Update() override;

    /// Connections ended for a datagram that holds no message.
    [[nodiscard]] const DroppedMessages& Dropped() const { return m_dropped; }

    [[nodiscard]] const std::vector<ClientData>& Clients() const { return m_clients; }
    /// The ids it gives at most: its peer limit, within 1 to `MaxIds`.
    [[nodiscard]] int IdLimit() const;
    /// How many peers may wait for an id: as many as there are ids.
    [[nodiscard]] int WaitingRoom() const { return IdLimit(); }
    /// What one address may hold: `PeersPerAddress`, within 1 to `IdLimit()`.
    [[nodiscard]] int AddressLimit() const { return std::clamp(PeersPerAddress, 1, IdLimit()); }
    /// The peers waiting for an id, first come first.
    [[nodiscard]] std::size_t WaitingCount() const { return m_waiting.size(); }

private:
    void Dispatch(const EnetEvent& event);
    void OnPeerConnected(EnetPeerId peer);
    void OnPeerDisconnected(EnetPeerId peer);
    void Admit(EnetPeerId peer);
    /// Gives the ids that are free to the peers at the head of the line.
    void AdmitWaiting();
    void OnPacket(EnetPeerId peer, std::span<const std::uint8_t> packet);
    void OnMessage(const NetworkMessageData& data, IO::IReader& reader);
    [[nodiscard]] std::optional<std::uint8_t> NextId();

    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::vector<ClientData> m_clients;
    std::deque<EnetPeerId> m_waiting;
    std::shared_ptr<EnetHost> m_manager;
    int m_peerLimit;
    std::string m_connectionKey;
    int m_updateTime;
    std::uint8_t m_nextClientId = 1;
    DroppedMessages m_dropped{"UDP server"};
};

} // namespace Orvane::Network
