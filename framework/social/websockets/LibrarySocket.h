#pragma once

#include "framework/social/websockets/SocketEngine.h"

#include <exception>
#include <memory>
#include <thread>

namespace Orvane::WebSockets {

/// Hears a `LibrarySocket`, on the socket's own thread.
class ILibrarySocketListener {
public:
    virtual ~ILibrarySocketListener() = default;

    virtual void OnOpen() = 0;
    virtual void OnClose() = 0;
    /// `cause`, when there is one, holds what went wrong underneath.
    virtual void OnError(const std::string& message, std::exception_ptr cause) = 0;
    /// `connection` is what the request that opened the socket, or found it open, named.
    virtual void OnMessage(const std::string& text, unsigned connection) = 0;
};

/// A WebSocket to one URL that works on a thread of its own, and calls its listener there.
class LibrarySocket : private ISocketListener {
public:
    enum ReadyState { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

    LibrarySocket(const std::string& url, const std::vector<std::string>& protocols);
    /// Closes the connection.
    ~LibrarySocket() override;
    LibrarySocket(const LibrarySocket&) = delete;
    LibrarySocket& operator=(const LibrarySocket&) = delete;

    /// Null to stop listening. Once this returns, the old listener is not called any more.
    void SetListener(ILibrarySocketListener* listener);

    /// `connection` names the connection asked for, which the listener hears with each text that comes on it.
    void ConnectAsync(unsigned connection = 0);
    void Close() { CloseAsync(); }
    void CloseAsync();
    /// Dropped unless the connection is open.
    void SendAsync(const std::string& text);
    void Ping();
    /// A proxy URL, or empty for none.
    void SetProxy(const std::string& url, const std::string& user, const std::string& password);

    [[nodiscard]] ReadyState GetReadyState() const;

private:
    void OnSocketOpen() override;
    void OnSocketClosed() override;
    void OnSocketText(std::string text) override;
    void OnSocketFailure(int code, std::string message) override;
    void Run();

    SocketEngine m_engine;
    std::mutex m_listenerMutex;
    ILibrarySocketListener* m_listener = nullptr;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace Orvane::WebSockets
