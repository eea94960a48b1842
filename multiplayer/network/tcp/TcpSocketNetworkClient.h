#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NetworkEndpointBases.h"

namespace Orvane::Network {

class TcpConnection;

/// A client of one TCP connection, each message one frame. `Connect` blocks until the connection is made; it is
/// announced in the scheduler's next pass, which also reads what has come in and finds a closed connection.
class TcpSocketNetworkClient : public NetworkClientBase<>, public Utils::IUpdateable {
public:
    TcpSocketNetworkClient(std::shared_ptr<Utils::IUpdateScheduler> scheduler, std::string serverAddress,
                           int serverPort);
    ~TcpSocketNetworkClient() override;

    /// The server gives no id over this transport: throws `NotSupportedException`.
    [[nodiscard]] std::uint8_t ClientId() const override;
    [[nodiscard]] bool Connected() const override { return m_connected; }
    /// Throws `SocketException`, with nothing announced, when the connection cannot be made.
    void Connect() override;
    void Disconnect() override;

    [[nodiscard]] int GetDelay(int) const override { return 0; }

    /// Goes nowhere before `Connect`.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Dispose() override;

    void Update() override;

private:
    void OnMessage(const NetworkMessageData& data, IO::IReader& reader);
    void Close();

    std::shared_ptr<TcpConnection> m_connection;
    bool m_connecting = false;
    bool m_connected = false;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::string m_serverAddress;
    int m_serverPort;
};

} // namespace Orvane::Network
