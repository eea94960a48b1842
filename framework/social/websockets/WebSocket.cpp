/*
 * Wraps one native socket handle in an object that its owner polls. `Update` lets the native
 * socket work, then raises what it finds in a fixed order: a text, a change of state, an error.
 * Requests such as `Connect` and `Send` go straight to the handle, and what they lead to shows in
 * later updates. `Dispose` zeroes the handle, after which the calls that need one throw.
 */
#include "framework/social/websockets/WebSocket.h"

#include "framework/social/websockets/SocketEngine.h"
#include "support/Exceptions.h"

namespace Orvane::WebSockets {
namespace {

using namespace Native;

// `length` must come from the getter that pairs with `read`, as the buffer is sized to it exactly.
// Below 1, `read` is not called, so nothing is consumed.
std::string ReadText(int length, Handle handle, bool (*read)(Handle, std::uint8_t*)) {
    if (length < 1) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    read(handle, reinterpret_cast<std::uint8_t*>(text.data()));
    return text;
}

} // namespace

WebSocket::WebSocket(const std::vector<std::string>& urls, const std::vector<std::string>* protocols)
    : m_handle(QZHostWebSocketsCreate()) {
    for (const std::string& url : urls) {
        if (const auto endpoint = Endpoint::Parse(url)) {
            m_urls.push_back(url);
            QZHostWebSocketAddUrl(m_handle, endpoint->Scheme.c_str(), endpoint->Host.c_str(), endpoint->Path.c_str(),
                                  endpoint->Port);
        }
    }
    if (protocols != nullptr) {
        for (const std::string& protocol : *protocols) {
            QZHostWebSocketAddProtocol(m_handle, protocol.c_str());
        }
    }
}

WebSocket::~WebSocket() {
    if (m_handle != 0) {
        QZHostWebSocketDestroy(m_handle);
    }
}

Handle WebSocket::Handle() const {
    if (m_handle == 0) {
        throw Support::NullReferenceException("Native object reference not set or already disposed");
    }
    return m_handle;
}

void WebSocket::Update() {
    const Native::Handle handle = Handle();
    QZHostWebSocketUpdate(handle);
    // One text at most is taken per update; further ones wait for the next.
    if (const std::string text = ReadText(QZHostWebSocketGetMessageLength(handle), handle, &QZHostWebSocketGetMessage);
        !text.empty()) {
        MessageReceived.Raise(text);
    }
    // A handler may have called `Dispose`, and `CheckState` would then throw.
    if (m_handle == 0) {
        return;
    }
    CheckState();
    if (m_handle == 0) {
        return;
    }
    if (const int code = QZHostWebSocketGetErrorCode(m_handle); code != 0) {
        ConnectionError.Raise(
            Base::Error(code, ReadText(QZHostWebSocketGetErrorLenght(m_handle), m_handle, &QZHostWebSocketGetError)));
    }
}

void WebSocket::CheckState() {
    // The cast needs `WebSocketState` to number its states as the native module does.
    const auto state = static_cast<WebSocketState>(QZHostWebSocketGetState(Handle()));
    if (state == m_lastState) {
        return;
    }
    // Stored before raising, so that a handler that leads back here does not raise the same change
    // again. Closing and Connecting are stored silently: Open, Closing, Closed raises false once.
    m_lastState = state;
    if (state == WebSocketState::Closed) {
        ConnectionStateChanged.Raise(false);
    } else if (state == WebSocketState::Open) {
        ConnectionStateChanged.Raise(true);
    }
}

void WebSocket::OnWillGoBackground() {
    QZHostWebSocketOnWillGoBackground(Handle());
    CheckState();
}

void WebSocket::OnWasOnBackground() {
    QZHostWebSocketOnWasOnBackground(Handle());
    CheckState();
}

void WebSocket::Connect() {
    QZHostWebSocketConnect(Handle());
}

void WebSocket::Disconnect() {
    QZHostWebSocketDisconnect(Handle());
}

void WebSocket::Ping() {
    QZHostWebSocketPing(Handle());
}

void WebSocket::Send(const std::string& text) {
    QZHostWebSocketSend(Handle(), text.c_str());
}

void WebSocket::SetProxy(const std::optional<std::string>& proxy) {
    if (!proxy || proxy->empty()) {
        QZHostWebSocketSetProxy("", 0);
        return;
    }
    const std::string url =
        proxy->find("://") == std::string::npos ? "ws://" + *proxy : "ws" + proxy->substr(proxy->find("://"));
    // A proxy that does not parse leaves the earlier setting in place.
    if (const auto endpoint = Endpoint::Parse(url)) {
        QZHostWebSocketSetProxy(endpoint->Host.c_str(), endpoint->Port);
    }
}

void WebSocket::SetVerbose(bool verbose) {
    QZHostWebSocketSetVerbose(verbose);
}

WebSocket::WebSocketState WebSocket::State() const {
    return static_cast<WebSocketState>(QZHostWebSocketGetState(Handle()));
}

bool WebSocket::IsConnected() const {
    return QZHostWebSocketIsConnected(Handle());
}

bool WebSocket::IsConnecting() const {
    return QZHostWebSocketIsConnecting(Handle());
}

bool WebSocket::InStandby() const {
    return QZHostWebSocketInStandby(Handle());
}

int WebSocket::ErrorCode() const {
    return QZHostWebSocketGetErrorCode(Handle());
}

std::string WebSocket::ErrorMessage() const {
    return ReadText(QZHostWebSocketGetErrorLenght(Handle()), m_handle, &QZHostWebSocketGetError);
}

std::optional<std::string> WebSocket::ConnectedUrl() const {
    const int index = QZHostWebSocketGetConnectedUrlIndex(Handle());
    if (index < 0 || index >= static_cast<int>(m_urls.size())) {
        return std::nullopt;
    }
    return m_urls[static_cast<std::size_t>(index)];
}

void WebSocket::Dispose() {
    if (m_handle != 0) {
        // The handle is zeroed before the native call runs, so a second `Dispose` or the
        // destructor does not destroy it again.
        QZHostWebSocketDestroy(std::exchange(m_handle, 0));
    }
}

} // namespace Orvane::WebSockets
