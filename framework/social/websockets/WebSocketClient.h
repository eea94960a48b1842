#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/social/websockets/IWebSocketClient.h"
#include "framework/social/websockets/WebSocket.h"
#include "framework/social/websockets/WebSocketsText.h"

#include <memory>

namespace Orvane::WebSockets {

/// The message events that both WebSocket clients raise towards their delegates and receivers.
class WebSocketClientEvents {
public:
    Support::Event<> ClientConnected;
    Support::Event<> ClientDisconnected;
    Support::Event<const Network::NetworkMessageData&> MessageWasReceived;
    Support::Event<const Base::Error&> NetworkError;
    Support::Event<const Network::NetworkMessageData&, IO::IReader&> MessageReceived;

    void AddDelegate(Network::INetworkClientDelegate* dlg);
    void RemoveDelegate(Network::INetworkClientDelegate* dlg);
    void RegisterReceiver(Network::INetworkMessageReceiver* receiver);
    /// Gives the text to the receivers, when there are any, and then tells the delegates.
    void Deliver(const std::string& text);
};

/// An outgoing message of a WebSocket client: the header, which does not travel, and one text.
template <class Client>
class WebSocketNetworkMessageOf : public Network::INetworkMessage {
public:
    WebSocketNetworkMessageOf(Network::NetworkMessageData data, Client& client)
        : m_data(std::move(data)), m_client(client) {}

    IO::IWriter& Writer() override { return m_writer; }
    void Send() override { m_client.SendText(m_writer.ToString()); }

private:
    Network::NetworkMessageData m_data;
    WebSocketsTextWriter m_writer;
    Client& m_client;
};

/// The WebSocket client that polls the native module once a frame, between `Connect` and `Disconnect`.
class WebSocketClient : public IWebSocketClient, public Utils::IUpdateable, protected WebSocketClientEvents {
public:
    WebSocketClient(std::vector<std::string> urls, std::optional<std::vector<std::string>> protocols,
                    std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    ~WebSocketClient() override;

    std::uint8_t ClientId() const override { return 0; }
    bool Connected() const override;
    void Connect() override;
    /// Polling stops with it, so the close that it starts raises no event.
    void Disconnect() override;
    void AddDelegate(Network::INetworkClientDelegate* dlg) override {
        WebSocketClientEvents::AddDelegate(dlg);
        dlg->OnClientRegistered(*this);
    }
    void RemoveDelegate(Network::INetworkClientDelegate* dlg) override { WebSocketClientEvents::RemoveDelegate(dlg); }
    void RegisterReceiver(Network::INetworkMessageReceiver* receiver) override {
        WebSocketClientEvents::RegisterReceiver(receiver);
    }
    int GetDelay(int) const override { return 0; }
    bool LatencySupported() const override { return false; }
    int Latency() const override { return -1; }
    std::unique_ptr<Network::INetworkMessage> CreateMessage(const Network::NetworkMessageData& data) override;

    std::optional<std::string> ConnectedUrl() const override;
    bool Connecting() const override;
    bool InStandby() const override;
    const std::vector<std::string>& Urls() const override { return m_urls; }
    void SetUrls(std::vector<std::string> urls) override;
    const std::optional<std::string>& Proxy() const override { return m_proxy; }
    void SetProxy(std::optional<std::string> proxy) override;
    void Ping() override;
    void OnWillGoBackground() override;
    void OnWasOnBackground() override;
    void Dispose() override;

    void Update() override;
    /// Sends only over an open connection; otherwise the text is dropped.
    void SendText(const std::string& text);

private:
    void CreateSocket();
    void DestroySocket();
    void OnStateChanged(bool connected);
    void OnMessage(const std::string& text);
    void OnError(const Base::Error& error);

    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::optional<std::vector<std::string>> m_protocols;
    std::unique_ptr<WebSocket> m_socket;
    std::vector<std::unique_ptr<WebSocket>> m_retired;
    bool m_polling = false;
    std::vector<std::string> m_urls;
    std::optional<std::string> m_proxy;
};

using WebSocketNetworkMessage = WebSocketNetworkMessageOf<WebSocketClient>;

} // namespace Orvane::WebSockets
