/*
 * Describes the settings of the TCP and UDP transports and binds each one's pair of factories
 * through one shared template, so the two installers differ only in their types and fields. Both
 * bind the same two factory interfaces.
 */
#include "multiplayer/network/installers/SocketNetworkInstallers.h"

#include "host/assets/Fields.h"
#include "multiplayer/network/installers/TransportBindings.h"
#include "multiplayer/network/tcp/TcpSocketNetworkFactories.h"
#include "multiplayer/network/udp/UdpSocketNetworkFactories.h"

namespace Orvane::Network {

void TcpSocketNetworkConfig::Describe(Host::Fields& fields) {
    fields("serverAddress", ServerAddress);
    fields("serverPort", ServerPort);
}

void TcpSocketNetworkInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("config", Config);
}

void TcpSocketNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // The template's lambdas keep a reference to `Settings` and read it at resolution, so what is
    // passed has to live as long as the bindings.
    BindTransportFactories<TcpSocketNetworkServerFactory, TcpSocketNetworkClientFactory>(container, Settings);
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
    BindTransportFactories<UdpSocketNetworkServerFactory, UdpSocketNetworkClientFactory>(container, Settings);
}

} // namespace Orvane::Network
