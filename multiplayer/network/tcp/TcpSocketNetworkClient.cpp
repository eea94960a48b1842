#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"

#include "multiplayer/network/tcp/TcpConnection.h"
#include "multiplayer/network/tcp/TcpSocketNetworkMessage.h"
#include "support/Exceptions.h"

namespace Orvane::Network {

TcpSocketNetworkClient::TcpSocketNetworkClient(std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                                               std::string serverAddress, int serverPort)
    : m_scheduler(std::move(scheduler)), m_serverAddress(std::move(serverAddress)), m_serverPort(serverPort) {}

TcpSocketNetworkClient::~TcpSocketNetworkClient() {
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

std::uint8_t TcpSocketNetworkClient::ClientId() const {
    throw Support::NotSupportedException("A TCP client has no id.");
}

void TcpSocketNetworkClient::Connect() {
    if (m_connecting || m_connected) {
        return;
    }
    auto socket = TcpSocket::Connect(m_serverAddress, m_serverPort);
    m_connecting = true;
    m_connection = std::make_shared<TcpConnection>(std::move(socket), 0);
    m_connection->Reader().MessageReceived.Add(this, &TcpSocketNetworkClient::OnMessage);
    if (m_scheduler) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void TcpSocketNetworkClient::Disconnect() {
    // Only a connection that was begun ends with an announcement.
    if (!m_connecting && !m_connected) {
        return;
    }
    m_connecting = false;
    m_connected = false;
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
    Close();
}

void TcpSocketNetworkClient::Close() {
    if (m_connection) {
        m_connection->Close();
        m_connection->Reader().MessageReceived.Clear();
    }
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

std::unique_ptr<INetworkMessage> TcpSocketNetworkClient::CreateMessage(const NetworkMessageData& data) {
    std::vector<std::weak_ptr<TcpConnection>> targets;
    if (m_connection) {
        targets.push_back(m_connection);
    }
    return std::make_unique<TcpSocketNetworkMessage>(data, std::move(targets));
}

void TcpSocketNetworkClient::Dispose() {
    if (m_connecting || m_connected) {
        Disconnect();
    }
    Close();
    m_delegates.Clear();
    m_receiver = nullptr;
    m_connection.reset();
}

void TcpSocketNetworkClient::Update() {
    if (m_connecting && m_connection && !m_connection->Open()) {
        // Lost before it was announced, as when a first send found it broken.
        Disconnect();
        return;
    }
    if (m_connecting && m_connection && m_connection->Open()) {
        m_connecting = false;
        m_connected = true;
        m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
    }
    if (!m_connected) {
        return;
    }
    const auto connection = m_connection;
    if (!connection->Pump() && m_connected && connection == m_connection) {
        Disconnect();
    }
}

void TcpSocketNetworkClient::OnMessage(const NetworkMessageData& data, IO::IReader& reader) {
    if (!m_connected) {
        return;
    }
    m_delegates.ForEach([&data](INetworkClientDelegate& dlg) { dlg.OnMessageReceived(data); });
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

} // namespace Orvane::Network
