#pragma once

#include "framework/social/websockets/LibrarySocket.h"
#include "framework/social/websockets/WebSocketClient.h"

namespace Orvane::WebSockets {

/// Replays, on the main thread and once a frame, what a socket's thread has queued. Each frame takes only the records
/// that were there when it began.
class WebSocketsEventDispatcher : public Utils::IUpdateable,
                                  public virtual Support::IDisposable,
                                  public WebSocketClientEvents {
public:
    enum class EventType { Open, Close, Message, Error };

    struct EventData {
        EventType Type = EventType::Open;
        std::string Message;
        Base::Error Error;
    };

    explicit WebSocketsEventDispatcher(std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    ~WebSocketsEventDispatcher() override;

    /// From any thread. `connection`, for a text, is the one that it came on, as `AcceptTexts` numbered it.
    void Enqueue(EventData data, unsigned connection = 0);
    void Update() override;
    void Dispose() override;

    /// From its client's `Disconnect` to its next `Connect` no text is delivered, not even one queued before: a stream
    /// ends where its client left it. After that `Connect`, only the texts of the connection that it asked for are,
    /// so that a text that the old connection still brings, while the socket's thread has not yet taken up the
    /// requests, is dropped too. The rest is always delivered, the close included.
    void DropTexts();
    /// The connection for a `Connect` to ask for: a new one after `DropTexts`, or else the one that goes on.
    [[nodiscard]] unsigned AcceptTexts();

private:
    struct Record {
        EventData Data;
        unsigned Connection;
    };

    [[nodiscard]] bool Dropped(const Record& record) const;

    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::mutex m_mutex;
    std::deque<Record> m_queue;
    /// The connection whose texts are delivered, unless its client has left it; none before the first `Connect`.
    unsigned m_connection = 0;
    bool m_droppingTexts = true;
};

/// The WebSocket client whose socket works on a thread of its own. It connects to the first URL only.
class LibraryWebSocketClient : public IWebSocketClient, private ILibrarySocketListener {
public:
    LibraryWebSocketClient(std::vector<std::string> urls, std::optional<std::vector<std::string>> protocols,
                           std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    ~LibraryWebSocketClient() override;

    std::uint8_t ClientId() const override { return 0; }
    bool Connected() const override;
    void Connect() override;
    /// Announced when the close comes back; no text is delivered from here to the next `Connect`.
    void Disconnect() override;
    void AddDelegate(Network::INetworkClientDelegate* dlg) override;
    void RemoveDelegate(Network::INetworkClientDelegate* dlg) override { m_dispatcher->RemoveDelegate(dlg); }
    void RegisterReceiver(Network::INetworkMessageReceiver* receiver) override {
        m_dispatcher->RegisterReceiver(receiver);
    }
    int GetDelay(int) const override { return 0; }
    bool LatencySupported() const override { return false; }
    int Latency() const override { return -1; }
    std::unique_ptr<Network::INetworkMessage> CreateMessage(const Network::NetworkMessageData& data) override;

    /// The first URL, whatever the state.
    std::optional<std::string> ConnectedUrl() const override;
    bool Connecting() const override;
    bool InStandby() const override { return false; }
    const std::vector<std::string>& Urls() const override { return m_urls; }
    void SetUrls(std::vector<std::string> urls) override;
    const std::optional<std::string>& Proxy() const override { return m_proxy; }
    void SetProxy(std::optional<std::string> proxy) override;
    void Ping() override;
    void OnWillGoBackground() override {}
    void OnWasOnBackground() override {}
    void Dispose() override;

    void SendText(const std::string& text);
    [[nodiscard]] WebSocketsEventDispatcher& Dispatcher() { return *m_dispatcher; }

private:
    void CreateSocket();
    void DestroySocket();
    void OnOpen() override;
    void OnClose() override;
    void OnError(const std::string& message, std::exception_ptr cause) override;
    void OnMessage(const std::string& text, unsigned connection) override;

    std::shared_ptr<WebSocketsEventDispatcher> m_dispatcher;
    std::optional<std::vector<std::string>> m_protocols;
    std::unique_ptr<LibrarySocket> m_socket;
    std::optional<std::string> m_proxy;
    std::vector<std::string> m_urls;
};

using LibraryWebSocketNetworkMessage = WebSocketNetworkMessageOf<LibraryWebSocketClient>;

/// "{message}. Reason: {innermost cause}", or the message alone without a cause.
[[nodiscard]] std::string LibraryErrorText(const std::string& message, std::exception_ptr cause);

} // namespace Orvane::WebSockets
