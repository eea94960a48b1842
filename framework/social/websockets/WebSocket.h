#pragma once

#include "framework/core/base/Error.h"
#include "framework/social/websockets/NativeWebSockets.h"
#include "support/Event.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::WebSockets {

/// One socket of the native module, which `Update` polls.
class WebSocket : public virtual Support::IDisposable {
public:
    enum class WebSocketState { Closed, Closing, Connecting, Open };
    enum class WebSocketError { None, WriteError, StreamError, ConnectionError, MaxPings };

    static constexpr bool IsSupported = true;

    /// A URL that the module cannot use is left out.
    WebSocket(const std::vector<std::string>& urls, const std::vector<std::string>* protocols);
    ~WebSocket() override;

    Support::Event<bool> ConnectionStateChanged;
    Support::Event<const std::string&> MessageReceived;
    Support::Event<const Base::Error&> ConnectionError;

    /// Takes at most one message, then reports a change of state and an error.
    void Update();
    void OnWillGoBackground();
    void OnWasOnBackground();
    void Connect();
    void Disconnect();
    void Ping();
    void Send(const std::string& text);
    /// Empty or none for no proxy, else a URL whose host and port are used. It holds for every socket.
    static void SetProxy(const std::optional<std::string>& proxy);
    static void SetVerbose(bool verbose);

    [[nodiscard]] WebSocketState State() const;
    [[nodiscard]] bool IsConnected() const;
    [[nodiscard]] bool IsConnecting() const;
    [[nodiscard]] bool InStandby() const;
    [[nodiscard]] int ErrorCode() const;
    [[nodiscard]] std::string ErrorMessage() const;
    [[nodiscard]] std::optional<std::string> ConnectedUrl() const;
    [[nodiscard]] bool IsValidInstance() const { return m_handle != 0; }

    void Dispose() override;

private:
    [[nodiscard]] Native::Handle Handle() const;
    void CheckState();

    Native::Handle m_handle = 0;
    WebSocketState m_lastState = WebSocketState::Closed;
    std::vector<std::string> m_urls;
};

} // namespace Orvane::WebSockets
