/*
 * Describes the address and port settings under their keys and binds this transport's server and
 * client factories through the template that the socket transports use too.
 */
#include "multiplayer/network/installers/HostNetNetworkInstaller.h"

#include "host/assets/Fields.h"
#include "multiplayer/network/hostnet/HostNetNetworkFactories.h"
#include "multiplayer/network/installers/TransportBindings.h"

namespace Orvane::Network {

void HostNetNetworkConfig::Describe(Host::Fields& fields) {
    fields("serverAddress", ServerAddress);
    fields("serverPort", ServerPort);
}

void HostNetNetworkInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("config", Config);
}

void HostNetNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // `Settings` is captured by reference there, so it has to be this member and not a temporary
    // copy.
    BindTransportFactories<HostNetNetworkServerFactory, HostNetNetworkClientFactory>(container, Settings);
}

} // namespace Orvane::Network
