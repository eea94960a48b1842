/*
 * Gives the game a WebSocket client whose events arrive on the updating thread, although the
 * socket works on another. The socket's callbacks only add records to the dispatcher's queue, and
 * Update later raises them as client events. Connect and Disconnect also steer the dispatcher,
 * which numbers the connections so that texts of an abandoned one can be told apart. The queue,
 * the connection number and the dropping flag are shared between the threads under one mutex.
 */
#include "framework/social/websockets/LibraryWebSocketClient.h"

#include "support/Exceptions.h"

namespace Orvane::WebSockets {

// Follows nested exceptions inwards and keeps the text of the last one read. A cause "Handshake
// failed" that nests "Refused" turns "Stream error" into "Stream error. Reason: Refused".
std::string LibraryErrorText(const std::string& message, std::exception_ptr cause) {
    if (!cause) {
        return message;
    }
    std::string reason;
    for (std::exception_ptr current = cause; current;) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            reason = exception.what();
            current = nullptr;
            if (const auto* nested = dynamic_cast<const std::nested_exception*>(&exception)) {
                current = nested->nested_ptr();
            }
        } catch (...) {
            // Something other than a std::exception has no text, so the walk ends with the reason
            // found so far, which may be empty.
            current = nullptr;
        }
    }
    return message + ". Reason: " + reason;
}

WebSocketsEventDispatcher::WebSocketsEventDispatcher(std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : m_scheduler(std::move(scheduler)) {
    // Without a scheduler nothing calls Update from here, and the records wait until someone else
    // does.
    if (m_scheduler) {
        m_scheduler->Add(this, Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

WebSocketsEventDispatcher::~WebSocketsEventDispatcher() {
    Dispose();
}

void WebSocketsEventDispatcher::Enqueue(EventData data, unsigned connection) {
    const std::lock_guard lock(m_mutex);
    m_queue.push_back({std::move(data), connection});
}

void WebSocketsEventDispatcher::DropTexts() {
    const std::lock_guard lock(m_mutex);
    m_droppingTexts = true;
}

unsigned WebSocketsEventDispatcher::AcceptTexts() {
    const std::lock_guard lock(m_mutex);
    // The number rises only on the first call after DropTexts. The flag starts as true, so the
    // first Connect gets 1, a repeated one gets 1 again, and one after a Disconnect gets 2, which
    // makes texts marked 1 stale.
    if (std::exchange(m_droppingTexts, false)) {
        ++m_connection;
    }
    return m_connection;
}

// Reads the state that the mutex guards, so the caller must hold it.
bool WebSocketsEventDispatcher::Dropped(const Record& record) const {
    return record.Data.Type == EventType::Message && (m_droppingTexts || record.Connection != m_connection);
}

void WebSocketsEventDispatcher::Update() {
    std::size_t count = 0;
    {
        const std::lock_guard lock(m_mutex);
        // Counted once, so that records queued by the handlers below wait for the next update
        // instead of prolonging this one.
        count = m_queue.size();
    }
    for (; count > 0; --count) {
        EventData data;
        {
            const std::lock_guard lock(m_mutex);
            // A handler may have called Dispose, which empties the queue while records are still
            // counted.
            if (m_queue.empty()) {
                return;
            }
            // Judged when the record is taken out, not when it was queued, so a handler that
            // disconnects also stops the texts behind it in the same update.
            const bool dropped = Dropped(m_queue.front());
            data = std::move(m_queue.front().Data);
            m_queue.pop_front();
            if (dropped) {
                continue;
            }
        }
        // Raised with the mutex released, since a handler may call Connect or Disconnect, which
        // lock it again.
        switch (data.Type) {
        case EventType::Open: ClientConnected.Raise(); break;
        case EventType::Close: ClientDisconnected.Raise(); break;
        case EventType::Message: Deliver(data.Message); break;
        case EventType::Error: NetworkError.Raise(data.Error); break;
        }
    }
}

// Can be repeated, as the scheduler is let go the first time. Records still queued are discarded,
// closes and errors included.
void WebSocketsEventDispatcher::Dispose() {
    if (m_scheduler) {
        m_scheduler->Remove(this);
        m_scheduler.reset();
    }
    const std::lock_guard lock(m_mutex);
    m_queue.clear();
}

LibraryWebSocketClient::LibraryWebSocketClient(std::vector<std::string> urls,
                                               std::optional<std::vector<std::string>> protocols,
                                               std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : m_dispatcher(std::make_shared<WebSocketsEventDispatcher>(std::move(scheduler))),
      m_protocols(std::move(protocols)), m_urls(std::move(urls)) {
    CreateSocket();
}

// The socket goes first, and its thread with it, so nothing is queued after the dispatcher is
// emptied.
LibraryWebSocketClient::~LibraryWebSocketClient() {
    Dispose();
    m_dispatcher->Dispose();
}

void LibraryWebSocketClient::CreateSocket() {
    // A socket is never replaced in place; SetUrls destroys the old one before it comes here.
    if (m_socket) {
        throw Support::InvalidOperationException("Socket already exists");
    }
    if (m_urls.empty()) {
        // Without an endpoint there is nothing to connect to; `Connect` says so.
        return;
    }
    m_socket = std::make_unique<LibrarySocket>(m_urls.front(), m_protocols.value_or(std::vector<std::string>()));
    m_socket->Close();
    m_socket->SetListener(this);
    // A new socket knows nothing of the proxy, so the stored one is applied again after a change
    // of URLs.
    if (m_proxy) {
        m_socket->SetProxy(*m_proxy, {}, {});
    }
}

void LibraryWebSocketClient::DestroySocket() {
    if (m_socket) {
        // Its connection ends with it: what it brought and is still queued is not handed on after the next `Connect`.
        m_dispatcher->DropTexts();
        // Detached before the close, so this close queues no event. The reset then waits for the
        // socket's thread to end.
        m_socket->SetListener(nullptr);
        m_socket->CloseAsync();
        m_socket.reset();
    }
}

bool LibraryWebSocketClient::Connected() const {
    return m_socket && m_socket->GetReadyState() == LibrarySocket::Open;
}

bool LibraryWebSocketClient::Connecting() const {
    return m_socket && m_socket->GetReadyState() == LibrarySocket::Connecting;
}

std::optional<std::string> LibraryWebSocketClient::ConnectedUrl() const {
    return m_urls.empty() ? std::nullopt : std::optional(m_urls.front());
}

void LibraryWebSocketClient::Connect() {
    // Taken before the request, because the socket hands this number back with each text of the
    // connection.
    const unsigned connection = m_dispatcher->AcceptTexts();
    if (m_socket) {
        m_socket->ConnectAsync(connection);
        return;
    }
    // The failure is queued like one from a socket, so delegates hear the error and then the close
    // in an update, not inside this call.
    m_dispatcher->Enqueue({WebSocketsEventDispatcher::EventType::Error, {}, Base::Error(0, "No URL to connect to")});
    m_dispatcher->Enqueue({WebSocketsEventDispatcher::EventType::Close, {}, {}});
}

void LibraryWebSocketClient::Disconnect() {
    // Comes before the close, so that texts arriving while the socket is still closing are
    // dropped.
    m_dispatcher->DropTexts();
    if (m_socket) {
        m_socket->CloseAsync();
    }
}

// The delegate must not be null. It is registered before it is told, so it can already use the
// client in that callback.
void LibraryWebSocketClient::AddDelegate(Network::INetworkClientDelegate* dlg) {
    m_dispatcher->AddDelegate(dlg);
    dlg->OnClientRegistered(*this);
}

// The URLs are stored first, since CreateSocket reads them. The new socket stays unconnected until
// Connect is called.
void LibraryWebSocketClient::SetUrls(std::vector<std::string> urls) {
    m_urls = std::move(urls);
    DestroySocket();
    CreateSocket();
}

// Kept even without a socket, for the next one to be created; no value is passed on as an empty
// string, which clears the proxy.
void LibraryWebSocketClient::SetProxy(std::optional<std::string> proxy) {
    m_proxy = std::move(proxy);
    if (m_socket) {
        m_socket->SetProxy(m_proxy.value_or(""), {}, {});
    }
}

void LibraryWebSocketClient::Ping() {
    if (m_socket) {
        m_socket->Ping();
    }
}

void LibraryWebSocketClient::Dispose() {
    Disconnect();
    DestroySocket();
}

std::unique_ptr<Network::INetworkMessage>
LibraryWebSocketClient::CreateMessage(const Network::NetworkMessageData& data) {
    return std::make_unique<LibraryWebSocketNetworkMessage>(data, *this);
}

void LibraryWebSocketClient::SendText(const std::string& text) {
    if (m_socket) {
        m_socket->SendAsync(text);
    }
}

// This and the next three methods run on the socket's thread with its listener mutex held, so they
// do no more than queue a record.
void LibraryWebSocketClient::OnOpen() {
    m_dispatcher->Enqueue({WebSocketsEventDispatcher::EventType::Open, {}, {}});
}

void LibraryWebSocketClient::OnClose() {
    m_dispatcher->Enqueue({WebSocketsEventDispatcher::EventType::Close, {}, {}});
}

void LibraryWebSocketClient::OnError(const std::string& message, std::exception_ptr cause) {
    m_dispatcher->Enqueue(
        {WebSocketsEventDispatcher::EventType::Error, {}, Base::Error(0, LibraryErrorText(message, cause))});
}

// Only texts carry their connection number, as the other events are delivered whichever connection
// they belong to.
void LibraryWebSocketClient::OnMessage(const std::string& text, unsigned connection) {
    m_dispatcher->Enqueue({WebSocketsEventDispatcher::EventType::Message, text, {}}, connection);
}

} // namespace Orvane::WebSockets
