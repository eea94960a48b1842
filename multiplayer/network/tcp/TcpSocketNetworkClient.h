#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/tcp/TcpConnection.h"

namespace Orvane::Network {

/// A client of one TCP connection, each message one frame. `Connect` only begins the connection; the scheduler's
/// passes find it made, which they announce, or failed or still unanswered after `ConnectTimeout`, which they announce
/// as a disconnection. They also read what has come in and find a connection that is closed, or whose server has
/// been silent for `SilenceTimeout`.
class TcpSocketNetworkClient : public NetworkClientBase<>, public Utils::IUpdateable {
public:
    /// As long as the UDP transport's library gives a handshake that goes unanswered, so that a lossy link gets the
    /// same chances on either transport.
    static constexpr std::chrono::milliseconds DefaultConnectTimeout{30000};

    std::chrono::milliseconds ConnectTimeout = DefaultConnectTimeout;
    /// Read by `Connect`.
    std::chrono::milliseconds SilenceTimeout = TcpConnection::DefaultSilenceTimeout;

    TcpSocketNetworkClient(std::shared_ptr<Utils::IUpdateScheduler> scheduler, std::string serverAddress,
                           int serverPort);
    ~TcpSocketNetworkClient() override;

    /// The server gives no id over this transport: throws `NotSupportedException`.
    [[nodiscard]] std::uint8_t ClientId() const override;
    [[nodiscard]] bool Connected() const override { return m_connected; }
    /// Throws `SocketException`, with nothing announced, when the address cannot be resolved or the connection is
    /// refused at once.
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
    void OnMessage(const NetworkMessageData& data, IO::IReader& reader);
    void Close();
    /// Whether the connection begun has been made and announced.
    bool Establish();
    [[nodiscard]] std::string Describe() const;

    std::shared_ptr<TcpConnection> m_connection;
    DroppedMessages m_dropped{"TCP client"};
    /// The server's addresses not yet tried by the connection being made.
    std::vector<TcpSocket::Address> m_addresses;
    TcpConnection::Clock::time_point m_connectStarted;
    bool m_connecting = false;
    bool m_connected = false;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::string m_serverAddress;
    int m_serverPort;
};

} // namespace Orvane::Network
