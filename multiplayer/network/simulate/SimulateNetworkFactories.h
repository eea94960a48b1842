#pragma once

#include "multiplayer/network/BaseNetworkFactories.h"
#include "multiplayer/network/installers/LocalNetworkInstaller.h"
#include "multiplayer/network/simulate/SimulateNetworkClient.h"
#include "multiplayer/network/simulate/SimulateNetworkServer.h"

namespace Orvane::Network {

/// Puts each server of the inner factory behind simulated conditions. Settings that are absent mean no delay.
class SimulateNetworkServerFactory : public BaseNetworkServerFactory<SimulateNetworkServer> {
public:
    SimulateNetworkServerFactory(std::shared_ptr<INetworkServerFactory> inner,
                                 std::optional<LocalNetworkInstaller::ServerSettingsData> settings,
                                 ServerDelegates delegates = std::nullopt);

protected:
    std::shared_ptr<SimulateNetworkServer> DoCreate() override;

private:
    std::shared_ptr<INetworkServerFactory> m_inner;
    LocalNetworkInstaller::ServerSettingsData m_settings;
};

/// Puts each client of the inner factory behind simulated conditions, on the scheduler's clock.
class SimulateNetworkClientFactory : public BaseNetworkClientFactory<SimulateNetworkClient> {
public:
    SimulateNetworkClientFactory(std::shared_ptr<INetworkClientFactory> inner,
                                 std::optional<LocalNetworkInstaller::ClientSettingsData> settings,
                                 std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                                 ClientDelegates delegates = std::nullopt);

protected:
    std::shared_ptr<SimulateNetworkClient> DoCreate() override;

private:
    std::shared_ptr<INetworkClientFactory> m_inner;
    LocalNetworkInstaller::ClientSettingsData m_settings;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

} // namespace Orvane::Network
