#include "multiplayer/network/installers/HostNetNetworkInstaller.h"

#include "host/assets/Fields.h"
#include "multiplayer/network/hostnet/HostNetNetworkFactories.h"

namespace Orvane::Network {

using Dependency::IResolutionContainer;

void HostNetNetworkConfig::Describe(Host::Fields& fields) {
    fields("serverAddress", ServerAddress);
    fields("serverPort", ServerPort);
}

void HostNetNetworkInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("config", Config);
}

void HostNetNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<HostNetNetworkServerFactory>(1).ToMethod([this](IResolutionContainer& resolved) {
        return std::make_shared<HostNetNetworkServerFactory>(Settings, resolved.Resolve<Utils::IUpdateScheduler>(),
                                                             resolved.ResolveList<INetworkServerDelegate>());
    });
    container.Bind<INetworkServerFactory>(1).ToLookup<HostNetNetworkServerFactory>();
    container.Bind<HostNetNetworkClientFactory>(1).ToMethod([this](IResolutionContainer& resolved) {
        return std::make_shared<HostNetNetworkClientFactory>(Settings, resolved.Resolve<Utils::IUpdateScheduler>(),
                                                             resolved.ResolveList<INetworkClientDelegate>());
    });
    container.Bind<INetworkClientFactory>(1).ToLookup<HostNetNetworkClientFactory>();
}

} // namespace Orvane::Network
