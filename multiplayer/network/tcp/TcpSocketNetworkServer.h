#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/tcp/TcpConnection.h"

#include <vector>

namespace Orvane::Network {

/// A server of TCP connections, each message one frame. It works in the scheduler's pass only, by polling: it accepts,
/// drops the connections that are over, or whose client has been silent for `SilenceTimeout`, and reads what has come
/// in.
///
/// Ids run 1, 2, 3, ... in order of acceptance; once they pass 255 they go round again, skipping those in use. While
/// every id is in use, new connections wait in the system's queue, in the order they came, and are accepted as ids
/// come free. An id is free again as soon as its connection has gone, and a connection stays only by sending whole
/// frames (`TcpConnection`), so peers that never finish a frame hold no id for longer than the silence time-out.
///
/// The room held for frames not yet whole, by all connections together, is at most `MaxUnfinishedBytes`: past that,
/// the connection that holds the most is closed, and gives its room back at once, until the rest fit again. One pass
/// reads at most `MaxPassBytes` in all, shared out among the connections, and at least one read's worth from each.
class TcpSocketNetworkServer : public NetworkServerBase<>, public Utils::IUpdateable {
public:
    static constexpr const char* DefaultAddress = "127.0.0.1";
    static constexpr int DefaultPort = 8888;
    /// Eight of the longest frames.
    static constexpr std::size_t MaxUnfinishedBytes = std::size_t{8} * TcpSocketMessageReader::MaxLength;
    static constexpr std::size_t MaxPassBytes = std::size_t{2} * TcpSocketMessageReader::MaxLength;

    /// Read as each client is accepted.
    std::chrono::milliseconds SilenceTimeout = TcpConnection::DefaultSilenceTimeout;

    struct ClientData {
        std::shared_ptr<TcpConnection> TcpClient;
        std::uint8_t Id;
    };

    /// The address is numeric; port 0 takes a free one at `Start`.
    TcpSocketNetworkServer(std::shared_ptr<Utils::IUpdateScheduler> scheduler, std::string address = DefaultAddress,
                           int port = DefaultPort);
    ~TcpSocketNetworkServer() override;

    [[nodiscard]] std::string Id() const override { return {}; }
    /// Throws `SocketException`, still stopped, when it cannot listen.
    void Start() override;
    /// Announces each client's disconnection, then the stop.
    void Stop() override;
    /// Only reports the error to the delegates.
    void Fail(const Base::Error& err) override;
    void DisconnectClient(std::uint8_t clientId) override;

    /// Whole seconds since the epoch.
    [[nodiscard]] int GetTimestamp() const override;

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    /// Closes everything without announcing it.
    void Dispose() override;

    void Update() override;

    /// The port it listens on, once started.
    [[nodiscard]] int Port() const { return m_port; }
    [[nodiscard]] const std::vector<ClientData>& Clients() const { return m_clients; }
    /// The connections ended for a frame that could not be read; one count for all of them, so that many bad peers
    /// still give one line of log a while.
    [[nodiscard]] const DroppedMessages& Dropped() const { return m_dropped; }
    /// The connections closed for holding the most when the unfinished frames of all held more than
    /// `MaxUnfinishedBytes`.
    [[nodiscard]] const DroppedMessages& ClosedForMemory() const { return m_closedForMemory; }

private:
    void Accept();
    void DropClosed();
    void Receive();
    /// Closes the connections that hold the most of unfinished frames until those left hold no more than the bound;
    /// what they hold.
    std::size_t KeepUnfinishedWithin();
    [[nodiscard]] std::optional<std::uint8_t> NextId();
    void OnMessage(const NetworkMessageData& data, IO::IReader& reader);

    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::string m_address;
    int m_port;
    TcpSocket m_listener;
    std::vector<ClientData> m_clients;
    std::uint8_t m_nextClientId = 1;
    /// Where the next pass begins to read, so that the share of each connection comes round to all of them.
    std::size_t m_firstRead = 0;
    DroppedMessages m_dropped{"TCP server"};
    DroppedMessages m_closedForMemory{"TCP server", "connection", "closed for the memory its unfinished frame held"};
};

} // namespace Orvane::Network
