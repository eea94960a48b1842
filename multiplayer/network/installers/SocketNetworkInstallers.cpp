#include "multiplayer/network/installers/SocketNetworkInstallers.h"

#include "host/assets/Fields.h"
#include "multiplayer/network/tcp/TcpSocketNetworkFactories.h"
#include "multiplayer/network/udp/UdpSocketNetworkFactories.h"

namespace Orvane::Network {

using Dependency::IResolutionContainer;

namespace {

/// Binds a transport's two factories and the interfaces to them.
template <class ServerFactory, class ClientFactory, class Settings>
void BindFactories(Dependency::IBindingContainer& container, const Settings& settings) {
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

} // namespace

void TcpSocketNetworkConfig::Describe(Host::Fields& fields) {
    fields("serverAddress", ServerAddress);
    fields("serverPort", ServerPort);
}

void TcpSocketNetworkInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("config", Config);
}

void TcpSocketNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    BindFactories<TcpSocketNetworkServerFactory, TcpSocketNetworkClientFactory>(container, Settings);
}

void UdpSocketNetworkConfig::Describe(Host::Fields& fields) {
    fields("serverAddress", ServerAddress);
    fields("serverPort", ServerPort);
    fields("peerLimit", PeerLimit);
    fields("connectionKey", ConnectionKey);
    fields("updateTime", UpdateTime);
}

void UdpSocketNetworkInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("config", Config);
}

void UdpSocketNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    BindFactories<UdpSocketNetworkServerFactory, UdpSocketNetworkClientFactory>(container, Settings);
}

} // namespace Orvane::Network
