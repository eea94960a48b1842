/*
 * Connects to an in-process server by calling it directly, and passes the server's events and
 * messages on to the delegates and the receiver. `m_connected` decides what gets through: it is
 * set once the server has registered the client and is running, and cleared before anyone hears of
 * a disconnect. A handler may therefore call back into the client, and a nested `Disconnect` ends
 * at its first check.
 */
#include "multiplayer/network/local/LocalNetworkClient.h"

#include "multiplayer/network/local/LocalNetworkMessage.h"

namespace Orvane::Network {

LocalNetworkClient::LocalNetworkClient(std::shared_ptr<ILocalNetworkServer> server) : m_server(std::move(server)) {}

LocalNetworkClient::~LocalNetworkClient() {
    // The server hears of the leave; the delegates may be going at this moment too, as when they own the client.
    m_delegates.Clear();
    Disconnect();
}

void LocalNetworkClient::Connect() {
    if (m_connected) {
        return;
    }
    try {
        m_clientId = m_server->OnClientConnecting(*this);
    } catch (...) {
        m_clientId = 0;
        throw;
    }
    if (!m_server->Running()) {
        return;
    }
    m_connected = true;
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
    // A delegate may have disconnected the client just above; the server then finds no
    // registration and announces nothing.
    m_server->OnClientConnected(*this);
}

void LocalNetworkClient::Disconnect() {
    if (!m_connected) {
        return;
    }
    m_clientId = 0;
    m_connected = false;
    m_server->OnClientDisconnected(*this);
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
}

void LocalNetworkClient::AddDelegate(INetworkClientDelegate* dlg) {
    NetworkClientBase::AddDelegate(dlg);
    if (dlg != nullptr && m_connected) {
        dlg->OnClientConnected();
    }
}

std::unique_ptr<INetworkMessage> LocalNetworkClient::CreateMessage(const NetworkMessageData& data) {
    // The server is settled here: a message made before connecting goes nowhere, even when it is
    // sent afterwards.
    return std::make_unique<LocalNetworkMessage>(data, *this, m_connected ? m_server.get() : nullptr);
}

void LocalNetworkClient::Dispose() {
    Disconnect();
    m_delegates.Clear();
}

void LocalNetworkClient::OnLocalMessageReceived(ILocalNetworkMessage& msg) {
    if (!m_connected) {
        return;
    }
    if (const auto receiver = m_receiver.Get()) {
        // Copied because `Receive` overwrites the length in the message's own header, which `Data`
        // refers to.
        const NetworkMessageData header = msg.Data();
        const auto reader = msg.Receive();
        receiver->OnMessageReceived(header, *reader);
    }
    // Read anew for each, since a receiver's reading has set the length.
    m_delegates.ForEach([&msg](INetworkClientDelegate& dlg) { dlg.OnMessageReceived(msg.Data()); });
}

void LocalNetworkClient::OnServerStarted() {
    Connect();
}

void LocalNetworkClient::OnServerStopped() {
    Disconnect();
}

void LocalNetworkClient::OnServerFailed(const Base::Error& err) {
    m_delegates.ForEach([&err](INetworkClientDelegate& dlg) { dlg.OnNetworkError(err); });
    Disconnect();
}

} // namespace Orvane::Network
