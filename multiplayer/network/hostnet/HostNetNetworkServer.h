#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/hostnet/HostNetTopology.h"

#include <bitset>

namespace Orvane::Network {

/// A server over the engine's own networking layer. A client's id is the layer's id of its connection; the layer reuses
/// the ids of connections that have closed. All handlers run inside `Update`, which the scheduler calls every frame
/// from construction on.
class HostNetNetworkServer : public NetworkServerBase<>, public Utils::IUpdateable {
public:
    static constexpr int DefaultPort = 8888;

    HostNetNetworkServer(std::shared_ptr<Utils::IUpdateScheduler> scheduler, int port = DefaultPort,
                         std::optional<HostNetTopology> topology = {});
    ~HostNetNetworkServer() override;

    /// The numeric address to listen on: every interface unless set.
    std::string ListenAddress = "0.0.0.0";
    /// The most of its connections that peers from one address may hold, those still being made or leaving included,
    /// within 1 to its most connections: a crowd from one address leaves the rest to everyone else.
    int PeersPerAddress = EnetHost::DefaultPeersPerAddress;

    /// The layer's number of the listening host, "-1" while there is none.
    [[nodiscard]] std::string Id() const override { return std::to_string(m_hostId); }
    /// Throws "Failed to start." when the port cannot be bound.
    void Start() override;
    /// Closes every connection, announcing each, then the stop.
    void Stop() override;
    /// Tells every client the error; the server goes on.
    void Fail(const Base::Error& err) override;
    /// The connection closes once what is queued for it has gone.
    void DisconnectClient(std::uint8_t clientId) override;

    /// The layer's clock in milliseconds.
    [[nodiscard]] int GetTimestamp() const override;

    /// To the connections of the ids named, in their order, or to every connection.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Dispose() override;

    void Update() override;

    /// The port it listens on, once started.
    [[nodiscard]] int Port() const { return m_port; }

private:
    struct Connection {
        EnetPeerId Peer;
        std::uint8_t Id;
    };

    void RegisterHandlers();
    void UnregisterHandlers() { m_handlers.reset(); }
    void Dispatch(const EnetEvent& event);
    [[nodiscard]] const Connection* Find(EnetPeerId peer) const;

    std::shared_ptr<Utils::IUpdateScheduler> m_updateScheduler;
    std::shared_ptr<EnetHost> m_server;
    std::vector<Connection> m_connections;
    int m_port;
    int m_maxConnections;
    int m_hostId = -1;
    std::bitset<65536> m_handlers;
};

} // namespace Orvane::Network
