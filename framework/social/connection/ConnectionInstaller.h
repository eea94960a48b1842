#pragma once

#include "framework/core/dependency/Installer.h"
#include "framework/social/connection/IConnectionManager.h"

namespace Orvane::WebSockets {
class IWebSocketClient;
}

namespace Orvane::Connection {

class ConnectionManager;

/// Puts the real-time channel into the container: one WebSocket client under the tag "connection_manager", and the
/// connection manager on it.
class ConnectionInstaller : public Dependency::ServiceInstaller {
public:
    static constexpr std::string_view ConnectionManagerTag = "connection_manager";
    static constexpr std::string_view DefaultWAMPProtocol = "wamp.2.json";
    /// A development server's; the login's server settings name the real ones.
    static constexpr std::string_view DefaultEndpoint = "ws://localhost:8002/ws";

    struct SettingsData {
        std::vector<std::string> Endpoints{std::string(DefaultEndpoint)};
        std::vector<std::string> Protocols{std::string(DefaultWAMPProtocol)};
        bool UseNativeWebsocketIfSupported = true;
        ConnectionManagerConfig Config;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Describe(Host::Fields& fields) override;

private:
    void SetupSocket(Dependency::IResolutionContainer& container, WebSockets::IWebSocketClient& client) const;
    std::shared_ptr<ConnectionManager> CreateManager(Dependency::IResolutionContainer& container) const;
    void SetupManager(Dependency::IResolutionContainer& container, ConnectionManager& manager) const;
};

} // namespace Orvane::Connection
