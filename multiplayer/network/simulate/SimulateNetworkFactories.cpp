/*
 * Builds simulated endpoints in steps: the inner factory makes the real one, a wrapper goes around
 * it, and the configured delays are copied onto the wrapper. The constructors replace absent
 * settings with default ones, so creation need not test for them. Clients also get the scheduler
 * that drives their clock.
 */
#include "multiplayer/network/simulate/SimulateNetworkFactories.h"

namespace Orvane::Network {

namespace {

// Serves both factories, as server settings are accepted here too. Each direction falls back by
// itself: with only an emission delay given, reception takes the default values.
void CopyDelays(const LocalNetworkInstaller::ClientSettingsData& settings, SimulateNetworkBase& wrapper) {
    const auto emission = settings.EmissionDelay.value_or(LocalNetworkInstaller::DelaySettingsData{});
    const auto reception = settings.ReceptionDelay.value_or(LocalNetworkInstaller::DelaySettingsData{});
    wrapper.EmissionDelay = emission.Average;
    wrapper.EmissionDelayVariance = emission.Variance;
    wrapper.ReceptionDelay = reception.Average;
    wrapper.ReceptionDelayVariance = reception.Variance;
}

} // namespace

SimulateNetworkServerFactory::SimulateNetworkServerFactory(
    std::shared_ptr<INetworkServerFactory> inner, std::optional<LocalNetworkInstaller::ServerSettingsData> settings,
    ServerDelegates delegates)
    : BaseNetworkServerFactory(std::move(delegates)), m_inner(std::move(inner)),
      m_settings(settings.value_or(LocalNetworkInstaller::ServerSettingsData{})) {}

std::shared_ptr<SimulateNetworkServer> SimulateNetworkServerFactory::DoCreate() {
    auto server = std::make_shared<SimulateNetworkServer>(m_inner->Create());
    // Set before the wrapper is returned, so the caller's first message already meets the delays.
    CopyDelays(m_settings, *server);
    return server;
}

SimulateNetworkClientFactory::SimulateNetworkClientFactory(
    std::shared_ptr<INetworkClientFactory> inner, std::optional<LocalNetworkInstaller::ClientSettingsData> settings,
    std::shared_ptr<Utils::IUpdateScheduler> scheduler, ClientDelegates delegates)
    : BaseNetworkClientFactory(std::move(delegates)), m_inner(std::move(inner)),
      m_settings(settings.value_or(LocalNetworkInstaller::ClientSettingsData{})), m_scheduler(std::move(scheduler)) {}

std::shared_ptr<SimulateNetworkClient> SimulateNetworkClientFactory::DoCreate() {
    // All clients of this factory share one scheduler.
    auto client = std::make_shared<SimulateNetworkClient>(m_inner->Create(), m_scheduler);
    CopyDelays(m_settings, *client);
    return client;
}

} // namespace Orvane::Network
