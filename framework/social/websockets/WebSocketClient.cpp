/*
 * Wraps one polled `WebSocket` and passes what it reports on to delegates and receivers. The
 * constructor creates the socket and hooks three handlers to it; `Connect` puts the client on the
 * scheduler, whose calls to `Update` poll the socket. A polled text goes from `OnMessage` to
 * `Deliver`, and state changes and errors are raised as client events. The URLs are given to the
 * socket when it is created, so changing them means replacing it, even when a handler asks for
 * that in the middle of a poll.
 */
#include "framework/social/websockets/WebSocketClient.h"

#include "support/Exceptions.h"

namespace Orvane::WebSockets {

void WebSocketClientEvents::AddDelegate(Network::INetworkClientDelegate* dlg) {
    using Delegate = Network::INetworkClientDelegate;
    // A handler is identified by the delegate together with the member function, so
    // `RemoveDelegate` has to name the same four pairs. The cast selects one overload of
    // `OnMessageReceived`.
    ClientConnected.Add(dlg, &Delegate::OnClientConnected);
    ClientDisconnected.Add(dlg, &Delegate::OnClientDisconnected);
    MessageWasReceived.Add(
        dlg, static_cast<void (Delegate::*)(const Network::NetworkMessageData&)>(&Delegate::OnMessageReceived));
    NetworkError.Add(dlg, &Delegate::OnNetworkError);
}

void WebSocketClientEvents::RemoveDelegate(Network::INetworkClientDelegate* dlg) {
    using Delegate = Network::INetworkClientDelegate;
    ClientConnected.Remove(dlg, &Delegate::OnClientConnected);
    ClientDisconnected.Remove(dlg, &Delegate::OnClientDisconnected);
    MessageWasReceived.Remove(
        dlg, static_cast<void (Delegate::*)(const Network::NetworkMessageData&)>(&Delegate::OnMessageReceived));
    NetworkError.Remove(dlg, &Delegate::OnNetworkError);
}

void WebSocketClientEvents::RegisterReceiver(Network::INetworkMessageReceiver* receiver) {
    MessageReceived.Add(receiver, &Network::INetworkMessageReceiver::OnMessageReceived);
}

void WebSocketClientEvents::Deliver(const std::string& text) {
    // The reader is built only when someone will read it, since it copies the text. All receivers
    // share it, and each can still get the whole text because `ReadString` does not consume it.
    if (MessageReceived.HasHandlers()) {
        WebSocketsTextReader reader(text);
        MessageReceived.Raise({}, reader);
    }
    // The delegates get a default header, because only the text travels over the socket.
    MessageWasReceived.Raise({});
}

WebSocketClient::WebSocketClient(std::vector<std::string> urls, std::optional<std::vector<std::string>> protocols,
                                 std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : m_scheduler(std::move(scheduler)), m_protocols(std::move(protocols)), m_urls(std::move(urls)) {
    CreateSocket();
}

WebSocketClient::~WebSocketClient() {
    Dispose();
}

void WebSocketClient::CreateSocket() {
    // Overwriting a live socket would drop it without unhooking its handlers, so callers run
    // `DestroySocket` first.
    if (m_socket) {
        throw Support::InvalidOperationException("Socket already existing");
    }
    m_socket = std::make_unique<WebSocket>(m_urls, m_protocols ? &*m_protocols : nullptr);
    m_socket->ConnectionStateChanged.Add(this, &WebSocketClient::OnStateChanged);
    m_socket->MessageReceived.Add(this, &WebSocketClient::OnMessage);
    m_socket->ConnectionError.Add(this, &WebSocketClient::OnError);
    // The proxy setting is shared by all sockets. Without a proxy of its own, this client leaves
    // the current setting as it is.
    if (m_proxy) {
        WebSocket::SetProxy(m_proxy);
    }
}

void WebSocketClient::DestroySocket() {
    if (!m_socket) {
        return;
    }
    // The handlers come off before `Dispose`, so nothing the old socket does while closing can be
    // reported as an event of this client.
    m_socket->ConnectionStateChanged.Remove(this, &WebSocketClient::OnStateChanged);
    m_socket->MessageReceived.Remove(this, &WebSocketClient::OnMessage);
    m_socket->ConnectionError.Remove(this, &WebSocketClient::OnError);
    m_socket->Dispose();
    // During a poll, `Update` is still running inside this very object. Moving it to `m_retired`
    // delays its destruction until the poll returns; `m_socket` is then already null and the reset
    // below does nothing.
    if (m_polling) {
        m_retired.push_back(std::move(m_socket));
    }
    m_socket.reset();
}

bool WebSocketClient::Connected() const {
    return m_socket && m_socket->IsConnected();
}

bool WebSocketClient::Connecting() const {
    return m_socket && m_socket->IsConnecting();
}

bool WebSocketClient::InStandby() const {
    return m_socket && m_socket->InStandby();
}

std::optional<std::string> WebSocketClient::ConnectedUrl() const {
    return m_socket ? m_socket->ConnectedUrl() : std::nullopt;
}

void WebSocketClient::Connect() {
    // Without a scheduler nothing here calls `Update`, so the owner has to call it for events to
    // arrive.
    if (m_scheduler) {
        m_scheduler->Add(this, Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
    if (m_socket) {
        m_socket->Connect();
    }
}

void WebSocketClient::Disconnect() {
    if (m_socket) {
        m_socket->Disconnect();
    }
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

void WebSocketClient::Update() {
    if (m_socket) {
        // A handler may replace the socket while it is polled: the old one is then kept until the poll has ended.
        m_polling = true;
        // The reference stays on the polled socket even if a handler calls `SetUrls` and
        // `m_socket` then points to a new one.
        WebSocket& socket = *m_socket;
        try {
            socket.Update();
        } catch (...) {
            // The flag and the retired sockets are also cleared on failure; otherwise later
            // replacements would keep piling up in `m_retired`.
            m_polling = false;
            m_retired.clear();
            throw;
        }
        m_polling = false;
        m_retired.clear();
    }
}

// The new socket is created but not connected, so `Connect` has to be called again, even if the
// old one was open.
void WebSocketClient::SetUrls(std::vector<std::string> urls) {
    m_urls = std::move(urls);
    DestroySocket();
    CreateSocket();
}

void WebSocketClient::SetProxy(std::optional<std::string> proxy) {
    m_proxy = std::move(proxy);
    if (m_socket) {
        WebSocket::SetProxy(m_proxy);
    }
}

void WebSocketClient::Ping() {
    if (m_socket) {
        m_socket->Ping();
    }
}

void WebSocketClient::OnWillGoBackground() {
    if (m_socket) {
        m_socket->OnWillGoBackground();
    }
}

void WebSocketClient::OnWasOnBackground() {
    if (m_socket) {
        m_socket->OnWasOnBackground();
    }
}

void WebSocketClient::Dispose() {
    Disconnect();
    DestroySocket();
}

std::unique_ptr<Network::INetworkMessage> WebSocketClient::CreateMessage(const Network::NetworkMessageData& data) {
    // The message keeps a reference to this client, so it must not be sent after the client is
    // gone.
    return std::make_unique<WebSocketNetworkMessage>(data, *this);
}

void WebSocketClient::SendText(const std::string& text) {
    if (m_socket && m_socket->IsConnected()) {
        m_socket->Send(text);
    }
}

void WebSocketClient::OnStateChanged(bool connected) {
    (connected ? ClientConnected : ClientDisconnected).Raise();
}

void WebSocketClient::OnMessage(const std::string& text) {
    Deliver(text);
}

void WebSocketClient::OnError(const Base::Error& error) {
    NetworkError.Raise(error);
}

} // namespace Orvane::WebSockets
