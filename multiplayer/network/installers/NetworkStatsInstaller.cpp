/*
 * Decorates the two factory interfaces, so that the stats factories receive the factory bound
 * there as `inner` and stand in front of it. Whether to wrap is decided once, at installation,
 * whereas the client's settings are read when its factory is resolved.
 */
#include "multiplayer/network/installers/NetworkStatsInstaller.h"

#include "host/assets/Fields.h"
#include "multiplayer/network/stats/NetworkStatsFactories.h"

namespace Orvane::Network {

using Dependency::IResolutionContainer;

void NetworkStatsInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("rebind", Rebind);
    fields("pingInterval", PingInterval);
}

void NetworkStatsInstaller::Describe(Host::Fields& fields) {
    // Without this call, whatever the base class describes would be left out.
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void NetworkStatsInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // With `Rebind` off, both interfaces keep resolving to the transport's own factories.
    if (!Settings.Rebind) {
        return;
    }
    container.Decorate<INetworkServerFactory>(1).WithMethod(
        [](IResolutionContainer& resolved, std::shared_ptr<INetworkServerFactory> inner) {
            return std::make_shared<NetworkStatsServerFactory>(std::move(inner),
                                                               resolved.Resolve<Utils::IUpdateScheduler>());
        });
    container.Decorate<INetworkClientFactory>(1).WithMethod(
        [this](IResolutionContainer& resolved, std::shared_ptr<INetworkClientFactory> inner) {
            return std::make_shared<NetworkStatsClientFactory>(std::move(inner), Settings,
                                                               resolved.Resolve<Utils::IUpdateScheduler>());
        });
}

} // namespace Orvane::Network
