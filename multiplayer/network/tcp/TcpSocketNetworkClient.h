#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/tcp/TcpConnection.h"

namespace Orvane::Network {

/// A client of one TCP connection, each message one frame. `Connect` only begins the connection: a server named by a
/// host name is looked up on a thread of its own, so that no pass waits on the network. The scheduler's passes find
/// it made, which they announce, or unresolved, failed or still unanswered after `ConnectTimeout`, which covers the
/// look-up too and which they announce as a disconnection. They also read what has come in and find a connection that
/// is closed, or whose server has been silent for `SilenceTimeout`.
class TcpSocketNetworkClient : public NetworkClientBase<>, public Utils::IUpdateable {
public:
    /// As long as the UDP transport's library gives a handshake that goes unanswered, so that a lossy link gets the
    /// same chances on either transport.
    static constexpr std::chrono::milliseconds DefaultConnectTimeout{30000};

    std::chrono::milliseconds ConnectTimeout = DefaultConnectTimeout;
    /// Read by `Connect`.
    std::chrono::milliseconds SilenceTimeout = TcpConnection::DefaultSilenceTimeout;
    /// How a host name is looked up, on the look-up's own thread; the system's resolver unless a test sets another.
    NameLookup::Resolver Resolver = &TcpSocket::Resolve;

    TcpSocketNetworkClient(std::shared_ptr<Utils::IUpdateScheduler> scheduler, std::string serverAddress,
                           int serverPort);
    ~TcpSocketNetworkClient() override;

    /// The server gives no id over this transport: throws `NotSupportedException`.
    [[nodiscard]] std::uint8_t ClientId() const override;
    [[nodiscard]] bool Connected() const override { return m_phase == Phase::Connected; }
    /// Throws `SocketException`, with nothing announced, when a numeric address is refused at once, as on loopback;
    /// a host name that cannot be resolved is announced as a disconnection at a later pass.
    void Connect() override;
    void Disconnect() override;

    [[nodiscard]] int GetDelay(int) const override { return 0; }

    /// Goes nowhere before `Connect`.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Dispose() override;

    void Update() override;

    /// The connections ended for a frame from the server that could not be read.
    [[nodiscard]] const DroppedMessages& Dropped() const { return m_dropped; }

private:
    /// Where the connection stands. From `Idle`, `Connect` goes on to `Resolving` for a host name or straight to
    /// `Connecting`; `Connected` is announced; a disconnection, announced, goes back to `Idle` from any other.
    enum class Phase { Idle, Resolving, Connecting, Connected };

    void OnMessage(const NetworkMessageData& data, IO::IReader& reader);
    void Close();
    /// Whether the look-up has ended and the connection has been begun.
    bool Resolve();
    /// Whether the connection begun has been made and announced.
    bool Establish();
    [[nodiscard]] bool InTime() const;
    [[nodiscard]] std::string Describe() const;

    Phase m_phase = Phase::Idle;
    std::shared_ptr<TcpConnection> m_connection;
    NameLookup m_lookup;
    DroppedMessages m_dropped{"TCP client"};
    /// The server's addresses not yet tried by the connection being made.
    std::vector<TcpSocket::Address> m_addresses;
    TcpConnection::Clock::time_point m_connectStarted;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::string m_serverAddress;
    int m_serverPort;
};

} // namespace Orvane::Network
