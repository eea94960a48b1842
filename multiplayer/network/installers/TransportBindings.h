#pragma once

#include "framework/core/dependency/Installer.h"
#include "framework/core/network/INetworkClient.h"
#include "framework/core/network/INetworkServer.h"
#include "framework/core/scheduling/IUpdateScheduler.h"

#include <memory>

namespace Orvane::Network {

/// Binds a transport's two factories, made from the installer's settings, the scheduler and the delegates bound, and
/// the interfaces to them. The settings belong to the installer, which outlives the container's bindings.
template <class ServerFactory, class ClientFactory, class Settings>
void BindTransportFactories(Dependency::IBindingContainer& container, const Settings& settings) {
    using Dependency::IResolutionContainer;
    container.Bind<ServerFactory>(1).ToMethod([&settings](IResolutionContainer& resolved) {
        return std::make_shared<ServerFactory>(settings, resolved.Resolve<Utils::IUpdateScheduler>(),
                                               resolved.ResolveList<INetworkServerDelegate>());
    });
    container.Bind<INetworkServerFactory>(1).template ToLookup<ServerFactory>();
    container.Bind<ClientFactory>(1).ToMethod([&settings](IResolutionContainer& resolved) {
        return std::make_shared<ClientFactory>(settings, resolved.Resolve<Utils::IUpdateScheduler>(),
                                               resolved.ResolveList<INetworkClientDelegate>());
    });
    container.Bind<INetworkClientFactory>(1).template ToLookup<ClientFactory>();
}

} // namespace Orvane::Network
