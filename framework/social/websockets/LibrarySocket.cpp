/*
 * Runs a socket engine on a thread of its own and passes what the engine reports to one listener.
 * Requests go straight to the engine, while its callbacks take the listener mutex, which stays
 * held during the listener's method. A listener must therefore not call SetListener from inside a
 * callback, as that would lock the same mutex twice.
 */
#include "framework/social/websockets/LibrarySocket.h"

#include <stdexcept>

namespace Orvane::WebSockets {
namespace {

std::string Describe(int code) {
    switch (code) {
    case SocketEngine::WriteError: return "Write error";
    case SocketEngine::StreamError: return "Stream error";
    case SocketEngine::MaxPings: return "Ping timeout";
    default: return "Connection error";
    }
}

} // namespace

LibrarySocket::LibrarySocket(const std::string& url, const std::vector<std::string>& protocols) : m_engine(*this) {
    // A URL that does not parse adds no endpoint and raises nothing here.
    if (auto endpoint = Endpoint::Parse(url)) {
        m_engine.AddEndpoint(std::move(*endpoint));
    }
    for (const std::string& protocol : protocols) {
        m_engine.AddProtocol(protocol);
    }
    // Started last, when the engine has its endpoint and protocols.
    m_thread = std::thread(&LibrarySocket::Run, this);
}

// The listener goes first, so nothing reaches it during the teardown. The flag is set before the
// wake, so that the loop sees it when Service returns. The join rules out destruction on the
// socket's own thread.
LibrarySocket::~LibrarySocket() {
    SetListener(nullptr);
    m_stopping = true;
    m_engine.Wake();
    m_thread.join();
}

void LibrarySocket::Run() {
    while (!m_stopping) {
        m_engine.Service(true);
    }
}

void LibrarySocket::SetListener(ILibrarySocketListener* listener) {
    const std::lock_guard lock(m_listenerMutex);
    m_listener = listener;
}

void LibrarySocket::ConnectAsync(unsigned connection) {
    m_engine.Connect(connection);
}

void LibrarySocket::CloseAsync() {
    m_engine.Close();
}

void LibrarySocket::SendAsync(const std::string& text) {
    m_engine.Send(text);
}

void LibrarySocket::Ping() {
    m_engine.Ping();
}

void LibrarySocket::SetProxy(const std::string& url, const std::string&, const std::string&) {
    const std::size_t scheme = url.find("://");
    const auto endpoint = Endpoint::Parse(scheme == std::string::npos ? "ws://" + url : "ws" + url.substr(scheme));
    m_engine.SetProxy(endpoint ? endpoint->Host + ":" + std::to_string(endpoint->Port) : std::string());
}

LibrarySocket::ReadyState LibrarySocket::GetReadyState() const {
    switch (m_engine.State()) {
    case SocketState::Connecting: return Connecting;
    case SocketState::Open: return Open;
    case SocketState::Closing: return Closing;
    case SocketState::Closed: break;
    }
    return Closed;
}

void LibrarySocket::OnSocketOpen() {
    const std::lock_guard lock(m_listenerMutex);
    if (m_listener != nullptr) {
        m_listener->OnOpen();
    }
}

void LibrarySocket::OnSocketClosed() {
    const std::lock_guard lock(m_listenerMutex);
    if (m_listener != nullptr) {
        m_listener->OnClose();
    }
}

void LibrarySocket::OnSocketText(std::string text) {
    const std::lock_guard lock(m_listenerMutex);
    if (m_listener != nullptr) {
        m_listener->OnMessage(text, m_engine.Connection());
    }
}

void LibrarySocket::OnSocketFailure(int code, std::string message) {
    const std::lock_guard lock(m_listenerMutex);
    if (m_listener != nullptr) {
        m_listener->OnError(Describe(code), std::make_exception_ptr(std::runtime_error(message)));
    }
}

} // namespace Orvane::WebSockets
