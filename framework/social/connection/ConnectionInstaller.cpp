/*
 * Binds one WebSocket client and the connection manager built on it, with the lookups by which
 * other code finds them. InstallBindings picks the client class; the functions it registers read
 * Settings when they run, not when they are bound, so the installer must still exist then. Client
 * and manager each have one function that makes them and one that sets them up, which gives the
 * client its proxy and the manager its services.
 */
#include "framework/social/connection/ConnectionInstaller.h"

#include "framework/backend/login/ILoginData.h"
#include "framework/core/dependency/Binding.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/device/locale/Localization.h"
#include "framework/social/connection/ConnectionManager.h"
#include "framework/social/players/SocialManager.h"
#include "framework/social/websockets/LibraryWebSocketClient.h"
#include "host/assets/Fields.h"

namespace Orvane::Connection {

using Dependency::IResolutionContainer;

void ConnectionInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("endpoints", Endpoints);
    fields("protocols", Protocols);
    fields("useNativeWebsocketIfSupported", UseNativeWebsocketIfSupported);
    fields("config", Config);
}

void ConnectionInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void ConnectionInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    const std::string tag(ConnectionManagerTag);
    // Both conditions must hold: with the setting on but IsSupported false, LibraryWebSocketClient
    // is bound.
    if (Settings.UseNativeWebsocketIfSupported && WebSockets::WebSocket::IsSupported) {
        container.Bind<WebSockets::WebSocketClient>().ToMethod(
            [this](IResolutionContainer& resolver) {
                return std::make_shared<WebSockets::WebSocketClient>(Settings.Endpoints, Settings.Protocols,
                                                                     resolver.Resolve<Utils::IUpdateScheduler>());
            },
            [this](IResolutionContainer& resolver, WebSockets::WebSocketClient& client) {
                SetupSocket(resolver, client);
            });
        // The tagged interface and the disposable are lookups of the binding above, not clients of
        // their own.
        container.Bind<WebSockets::IWebSocketClient>(tag).ToLookup<WebSockets::WebSocketClient>();
        container.Bind<Support::IDisposable>().ToLookup<WebSockets::WebSocketClient>();
    } else {
        container.Bind<WebSockets::LibraryWebSocketClient>().ToMethod(
            [this](IResolutionContainer& resolver) {
                return std::make_shared<WebSockets::LibraryWebSocketClient>(
                    Settings.Endpoints, Settings.Protocols, resolver.Resolve<Utils::IUpdateScheduler>());
            },
            [this](IResolutionContainer& resolver, WebSockets::LibraryWebSocketClient& client) {
                SetupSocket(resolver, client);
            });
        container.Bind<WebSockets::IWebSocketClient>(tag).ToLookup<WebSockets::LibraryWebSocketClient>();
        container.Bind<Support::IDisposable>().ToLookup<WebSockets::LibraryWebSocketClient>();
    }
    container.Bind<ConnectionManager>().ToMethod(this, &ConnectionInstaller::CreateManager,
                                                 &ConnectionInstaller::SetupManager);
    container.Bind<IConnectionManager>().ToLookup<ConnectionManager>();
    // Reaches the manager in two steps, through IConnectionManager and from there to
    // ConnectionManager.
    container.Bind<Support::IDisposable>().ToLookup<IConnectionManager>();
}

void ConnectionInstaller::SetupSocket(IResolutionContainer& container, WebSockets::IWebSocketClient& client) const {
    const auto device = container.Resolve<Hardware::IDeviceInfo>();
    if (!device) {
        return;
    }
    // An empty proxy text counts as no proxy, and the client is then left as it was made.
    if (auto proxy = device->NetworkInfo().Proxy(); proxy && !proxy->empty()) {
        client.SetProxy(std::move(proxy));
    }
}

// The tag must be the one used in InstallBindings. The manager's constructor uses the client at
// once, so the lookup has to give one.
std::shared_ptr<ConnectionManager> ConnectionInstaller::CreateManager(IResolutionContainer& container) const {
    return std::make_shared<ConnectionManager>(
        container.Resolve<WebSockets::IWebSocketClient>(std::string(ConnectionManagerTag)), Settings.Config);
}

// The scheduler drives the manager's Update, which empties the request queue, and its timers.
// Login data, device info and localization are read while connecting and joining, so they have to
// be in place before Connect.
void ConnectionInstaller::SetupManager(IResolutionContainer& container, ConnectionManager& manager) const {
    manager.SetAppEvents(container.Resolve<AppEvents::IAppEvents>());
    manager.SetScheduler(container.Resolve<Utils::IUpdateScheduler>());
    manager.SetLoginData(container.Resolve<Login::ILoginData>());
    manager.SetPlayerData(container.Resolve<Social::IPlayerData>());
    manager.SetDeviceInfo(container.Resolve<Hardware::IDeviceInfo>());
    manager.SetLocalization(container.Resolve<Locale::Localization>());
}

} // namespace Orvane::Connection
