#pragma once

#include "framework/core/network/INetworkClient.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::WebSockets {

/// A message-network client over a WebSocket that carries one UTF-8 text per message. Headers do not travel: every
/// message arrives with a default one.
class IWebSocketClient : public Network::INetworkClient {
public:
    /// Empty while none is in use.
    [[nodiscard]] virtual std::optional<std::string> ConnectedUrl() const = 0;
    [[nodiscard]] virtual bool Connecting() const = 0;
    [[nodiscard]] virtual bool InStandby() const = 0;
    [[nodiscard]] virtual const std::vector<std::string>& Urls() const = 0;
    /// Replaces the socket with one for the new endpoints.
    virtual void SetUrls(std::vector<std::string> urls) = 0;
    [[nodiscard]] virtual const std::optional<std::string>& Proxy() const = 0;
    virtual void SetProxy(std::optional<std::string> proxy) = 0;
    virtual void Ping() = 0;
    virtual void OnWillGoBackground() = 0;
    virtual void OnWasOnBackground() = 0;
};

} // namespace Orvane::WebSockets
