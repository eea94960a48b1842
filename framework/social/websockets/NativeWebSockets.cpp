#include "framework/social/websockets/NativeWebSockets.h"

#include "framework/social/websockets/SocketEngine.h"
#include "host/PerRuntime.h"

#include <cstring>
#include <map>
#include <memory>

namespace Orvane::WebSockets::Native {
namespace {

/// A socket of the module. Everything happens on the polling thread, inside `Update`.
class NativeSocket : public ISocketListener {
public:
    NativeSocket() : m_engine(*this) {}

    SocketEngine& Engine() { return m_engine; }
    std::deque<std::string>& Incoming() { return m_incoming; }
    int ErrorCode() const { return m_errorCode; }
    const std::string& ErrorText() const { return m_errorText; }

    void Update() {
        m_errorCode = 0;
        m_errorText.clear();
        m_engine.Service(false);
    }

    /// Drops the texts of the connection that the caller leaves, those still unread included, so that none of them is
    /// read after the next connect as if it had come on the new connection.
    void Leave() {
        m_leaving = true;
        m_incoming.clear();
    }

    void OnSocketOpen() override {
        // What is still unread came on an earlier connection.
        m_leaving = false;
        m_incoming.clear();
    }
    void OnSocketClosed() override {}
    void OnSocketText(std::string text) override {
        // A length of 0 reads as no message, so an empty one would block the queue.
        if (!text.empty() && !m_leaving) {
            m_incoming.push_back(std::move(text));
        }
    }
    void OnSocketFailure(int code, std::string message) override {
        m_errorCode = code;
        m_errorText = std::move(message);
    }

private:
    SocketEngine m_engine;
    std::deque<std::string> m_incoming;
    /// From `Leave` to the next connection that opens.
    bool m_leaving = false;
    int m_errorCode = 0;
    std::string m_errorText;
};

struct Module {
    std::map<Handle, std::unique_ptr<NativeSocket>> sockets;
    Handle next = 1;
    std::string proxy;
};

Module& TheModule() {
    return Host::PerRuntime<Module>();
}

NativeSocket* Find(Handle handle) {
    const auto found = TheModule().sockets.find(handle);
    return found != TheModule().sockets.end() ? found->second.get() : nullptr;
}

int Length(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, SocketEngine::MaxMessageSize));
}

} // namespace

Handle QZHostWebSocketsCreate() {
    Module& module = TheModule();
    const Handle handle = module.next++;
    module.sockets.emplace(handle, std::make_unique<NativeSocket>());
    return handle;
}

void QZHostWebSocketAddUrl(Handle handle, const char* scheme, const char* host, const char* path, int port) {
    if (NativeSocket* socket = Find(handle)) {
        socket->Engine().AddEndpoint({scheme, host, path, port});
    }
}

void QZHostWebSocketAddProtocol(Handle handle, const char* protocol) {
    if (NativeSocket* socket = Find(handle)) {
        socket->Engine().AddProtocol(protocol);
    }
}

void QZHostWebSocketConnect(Handle handle) {
    if (NativeSocket* socket = Find(handle)) {
        socket->Engine().SetProxy(TheModule().proxy);
        socket->Engine().Connect();
    }
}

void QZHostWebSocketDisconnect(Handle handle) {
    if (NativeSocket* socket = Find(handle)) {
        // Started at once, since the caller may stop polling now.
        socket->Leave();
        socket->Engine().Close();
        socket->Engine().Service(false);
    }
}

Handle QZHostWebSocketDestroy(Handle handle) {
    if (NativeSocket* socket = Find(handle)) {
        // A last pass sends the close, so that the server does not wait for a socket that is gone.
        socket->Engine().Close();
        socket->Engine().Service(false);
        TheModule().sockets.erase(handle);
    }
    return 0;
}

void QZHostWebSocketUpdate(Handle handle) {
    if (NativeSocket* socket = Find(handle)) {
        socket->Update();
    }
}

int QZHostWebSocketGetState(Handle handle) {
    const NativeSocket* socket = Find(handle);
    return socket != nullptr ? static_cast<int>(const_cast<NativeSocket*>(socket)->Engine().State()) : 0;
}

bool QZHostWebSocketIsConnected(Handle handle) {
    return QZHostWebSocketGetState(handle) == static_cast<int>(SocketState::Open);
}

bool QZHostWebSocketIsConnecting(Handle handle) {
    return QZHostWebSocketGetState(handle) == static_cast<int>(SocketState::Connecting);
}

bool QZHostWebSocketInStandby(Handle) {
    return false;
}

int QZHostWebSocketGetMessageLength(Handle handle) {
    NativeSocket* socket = Find(handle);
    return socket != nullptr && !socket->Incoming().empty() ? Length(socket->Incoming().front().size()) : 0;
}

bool QZHostWebSocketGetMessage(Handle handle, std::uint8_t* buffer) {
    NativeSocket* socket = Find(handle);
    if (socket == nullptr || socket->Incoming().empty()) {
        return false;
    }
    const std::string& text = socket->Incoming().front();
    std::memcpy(buffer, text.data(), Length(text.size()));
    socket->Incoming().pop_front();
    return true;
}

int QZHostWebSocketGetErrorCode(Handle handle) {
    const NativeSocket* socket = Find(handle);
    return socket != nullptr ? socket->ErrorCode() : 0;
}

int QZHostWebSocketGetErrorLenght(Handle handle) {
    const NativeSocket* socket = Find(handle);
    return socket != nullptr ? static_cast<int>(socket->ErrorText().size()) : 0;
}

bool QZHostWebSocketGetError(Handle handle, std::uint8_t* buffer) {
    const NativeSocket* socket = Find(handle);
    if (socket == nullptr) {
        return false;
    }
    std::memcpy(buffer, socket->ErrorText().data(), socket->ErrorText().size());
    return true;
}

int QZHostWebSocketGetConnectedUrlIndex(Handle handle) {
    NativeSocket* socket = Find(handle);
    return socket != nullptr ? socket->Engine().ConnectedIndex() : -1;
}

void QZHostWebSocketSend(Handle handle, const char* text) {
    if (NativeSocket* socket = Find(handle)) {
        socket->Engine().Send(text);
    }
}

void QZHostWebSocketPing(Handle handle) {
    if (NativeSocket* socket = Find(handle)) {
        socket->Engine().Ping();
    }
}

// The connection is kept as it is across the background; a lost one shows in the next update.
void QZHostWebSocketOnWillGoBackground(Handle) {}
void QZHostWebSocketOnWasOnBackground(Handle) {}

void QZHostWebSocketSetProxy(const char* host, int port) {
    const std::string name = host != nullptr ? host : "";
    TheModule().proxy = name.empty() ? std::string() : name + ":" + std::to_string(port);
}

void QZHostWebSocketSetVerbose(bool) {}
void QZHostWebSocketSetStandbyTimeout(Handle, int) {}

} // namespace Orvane::WebSockets::Native
