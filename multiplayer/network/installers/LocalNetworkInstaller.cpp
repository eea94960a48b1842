/*
 * Binds a chain in which the simulating factories wrap the in-process ones, and the two factory
 * interfaces look up the simulating ones. Code that asks by interface therefore goes through the
 * simulated conditions. The client side reaches its server through the in-process server factory,
 * so both sides have to resolve the same instance of it to meet.
 */
#include "multiplayer/network/installers/LocalNetworkInstaller.h"

#include "host/assets/Fields.h"
#include "multiplayer/network/local/LocalNetworkFactories.h"
#include "multiplayer/network/simulate/SimulateNetworkFactories.h"

namespace Orvane::Network {

using Dependency::IResolutionContainer;

void LocalNetworkDelaySettings::Describe(Host::Fields& fields) {
    fields("average", Average);
    fields("variance", Variance);
}

void LocalNetworkEndpointSettings::Describe(Host::Fields& fields) {
    fields("emissionDelay", EmissionDelay);
    fields("receptionDelay", ReceptionDelay);
}

void LocalNetworkInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("client", Client);
    fields("server", Server);
}

void LocalNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<LocalNetworkServerFactory>(1).ToMethod([] { return std::make_shared<LocalNetworkServerFactory>(); });
    // `Settings` is read through `this` when the factory is resolved, not while installing, so the
    // installer must still exist then.
    container.Bind<SimulateNetworkServerFactory>(1).ToMethod([this](IResolutionContainer& resolved) {
        return std::make_shared<SimulateNetworkServerFactory>(resolved.Resolve<LocalNetworkServerFactory>(),
                                                              Settings.Server,
                                                              resolved.ResolveList<INetworkServerDelegate>());
    });
    container.Bind<INetworkServerFactory>(1).ToLookup<SimulateNetworkServerFactory>();
    // Takes the in-process server factory, not the simulating one, because a `LocalNetworkClient`
    // needs an `ILocalNetworkServer` to call directly.
    container.Bind<LocalNetworkClientFactory>(1).ToMethod([](IResolutionContainer& resolved) {
        return std::make_shared<LocalNetworkClientFactory>(resolved.Resolve<LocalNetworkServerFactory>());
    });
    container.Bind<SimulateNetworkClientFactory>(1).ToMethod([this](IResolutionContainer& resolved) {
        return std::make_shared<SimulateNetworkClientFactory>(
            resolved.Resolve<LocalNetworkClientFactory>(), Settings.Client, resolved.Resolve<Utils::IUpdateScheduler>(),
            resolved.ResolveList<INetworkClientDelegate>());
    });
    container.Bind<INetworkClientFactory>(1).ToLookup<SimulateNetworkClientFactory>();
}

} // namespace Orvane::Network
