/*
 * Holds the settings and the scheduler from which servers and clients are made. Each factory takes
 * its configuration once, at construction, and `DoCreate` builds a new endpoint from it on every
 * call, leaving `Start` or `Connect` to others.
 */
#pragma once

#include "multiplayer/network/BaseNetworkFactories.h"
#include "multiplayer/network/hostnet/HostNetNetworkClient.h"
#include "multiplayer/network/hostnet/HostNetNetworkServer.h"
#include "multiplayer/network/installers/HostNetNetworkInstaller.h"

namespace Orvane::Network {

class HostNetNetworkServerFactory : public BaseNetworkServerFactory<HostNetNetworkServer> {
public:
    // Settings without a `Config` fall back to a default-constructed configuration.
    HostNetNetworkServerFactory(HostNetNetworkInstaller::SettingsData settings,
                                std::shared_ptr<Utils::IUpdateScheduler> scheduler, ServerDelegates delegates = {})
        : BaseNetworkServerFactory(std::move(delegates)), m_config(settings.Config.value_or(HostNetNetworkConfig{})),
          m_scheduler(std::move(scheduler)) {}

protected:
    std::shared_ptr<HostNetNetworkServer> DoCreate() override {
        // Only the port comes from the configuration; the topology is left out, so the server uses
        // the default number of connections.
        return std::make_shared<HostNetNetworkServer>(m_scheduler, m_config.ServerPort);
    }

private:
    HostNetNetworkConfig m_config;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

/// The layer works in the scheduler's pass, so the clients get the scheduler too.
class HostNetNetworkClientFactory : public BaseNetworkClientFactory<HostNetNetworkClient> {
public:
    HostNetNetworkClientFactory(HostNetNetworkInstaller::SettingsData settings,
                                std::shared_ptr<Utils::IUpdateScheduler> scheduler, ClientDelegates delegates = {})
        : BaseNetworkClientFactory(std::move(delegates)), m_config(settings.Config.value_or(HostNetNetworkConfig{})),
          m_scheduler(std::move(scheduler)) {}

protected:
    std::shared_ptr<HostNetNetworkClient> DoCreate() override {
        // The empty topology stands in for the default one, and is spelled out only to reach the
        // scheduler parameter behind it. Without a scheduler nothing here would call the client's
        // `Update`, and its connection would never advance.
        return std::make_shared<HostNetNetworkClient>(m_config.ServerAddress, m_config.ServerPort, std::nullopt,
                                                      m_scheduler);
    }

private:
    HostNetNetworkConfig m_config;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

} // namespace Orvane::Network
