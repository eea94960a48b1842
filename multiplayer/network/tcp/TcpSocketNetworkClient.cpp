#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"

#include "multiplayer/network/SocketException.h"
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
    if (m_phase != Phase::Idle) {
        return;
    }
    auto numeric = ResolveNumeric(m_serverAddress, m_serverPort, SOCK_STREAM);
    // Frames sent meanwhile wait in the connection until it is made.
    auto connection = std::make_shared<TcpConnection>(TcpSocket(), 0, SilenceTimeout);
    connection->AwaitConnect();
    if (numeric) {
        m_addresses = std::move(*numeric);
        connection->Redial(TcpSocket::StartConnect(m_addresses, Describe()));
        m_phase = Phase::Connecting;
    } else {
        m_lookup.Start(Resolver, m_serverAddress, m_serverPort);
        m_phase = Phase::Resolving;
    }
    m_connectStarted = TcpConnection::Clock::now();
    m_connection = std::move(connection);
    m_connection->Reader().MessageReceived.Add(this, &TcpSocketNetworkClient::OnMessage);
    if (m_scheduler) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void TcpSocketNetworkClient::Disconnect() {
    // Only a connection that was begun ends with an announcement.
    if (m_phase == Phase::Idle) {
        return;
    }
    m_phase = Phase::Idle;
    m_lookup.Cancel();
    // Closed before it is announced, so that a delegate may connect again from the announcement.
    Close();
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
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
    Disconnect();
    Close();
    m_delegates.Clear();
    m_receiver = nullptr;
    m_connection.reset();
}

void TcpSocketNetworkClient::Update() {
    if (m_phase == Phase::Resolving && !Resolve()) {
        return;
    }
    if (m_phase == Phase::Connecting && !Establish()) {
        return;
    }
    if (m_phase != Phase::Connected) {
        return;
    }
    const auto connection = m_connection;
    if (!connection->Pump() && Connected() && connection == m_connection) {
        if (connection->Reader().Malformed()) {
            m_dropped.Drop(connection->Reader().Fault());
        }
        Disconnect();
    }
}

std::string TcpSocketNetworkClient::Describe() const {
    return "Cannot connect to " + m_serverAddress + ":" + std::to_string(m_serverPort);
}

bool TcpSocketNetworkClient::InTime() const {
    return TcpConnection::Clock::now() - m_connectStarted <= ConnectTimeout;
}

bool TcpSocketNetworkClient::Resolve() {
    if (!m_connection->Open()) {
        // Lost before it was begun, as when more was sent meanwhile than it may hold.
        Disconnect();
        return false;
    }
    if (!m_lookup.Ready()) {
        if (!InTime()) {
            Disconnect(); // a look-up that hangs; its thread ends by itself
        }
        return false;
    }
    try {
        m_addresses = m_lookup.Take();
        m_connection->Redial(TcpSocket::StartConnect(m_addresses, Describe()));
    } catch (const SocketException&) {
        // Unresolved, or every address refused at once: announced as a connect that failed later is.
        Disconnect();
        return false;
    }
    m_phase = Phase::Connecting;
    return true;
}

bool TcpSocketNetworkClient::Establish() {
    if (!m_connection->Open()) {
        // Lost before it was announced, as when more was sent meanwhile than it may hold.
        Disconnect();
        return false;
    }
    int error = 0;
    const auto progress = m_connection->Socket().ConnectProgress(error);
    const bool inTime = InTime();
    if (progress == TcpSocket::Progress::Pending && inTime) {
        return false;
    }
    if (progress == TcpSocket::Progress::Failed && inTime && !m_addresses.empty()) {
        // The host's next address, as a blocking connect would go on to it; the time-out covers them all.
        try {
            m_connection->Redial(TcpSocket::StartConnect(m_addresses, Describe()));
            return false;
        } catch (const SocketException&) {
            // Every address left failed at once.
        }
    }
    if (progress != TcpSocket::Progress::Made) {
        // Refused, unreachable or unanswered: the end of a connection that never began, as the UDP client tells it.
        Disconnect();
        return false;
    }
    m_phase = Phase::Connected;
    m_connection->OnConnected();
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
    return true;
}

void TcpSocketNetworkClient::OnMessage(const NetworkMessageData& data, IO::IReader& reader) {
    if (!Connected()) {
        return;
    }
    m_delegates.ForEach([&data](INetworkClientDelegate& dlg) { dlg.OnMessageReceived(data); });
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

} // namespace Orvane::Network
