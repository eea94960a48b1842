/*
 * Each factory wraps what its inner factory creates in a decorator that measures traffic. One
 * DoCreate call makes one inner object and one decorator around it, and the decorators of a
 * factory share its scheduler. The client factory also holds settings, from which it fills in the
 * ping interval before it returns the client.
 */
#pragma once

#include "multiplayer/network/BaseNetworkFactories.h"
#include "multiplayer/network/installers/NetworkStatsInstaller.h"
#include "multiplayer/network/stats/NetworkStatsClient.h"
#include "multiplayer/network/stats/NetworkStatsServer.h"

namespace Orvane::Network {

/// Counts the traffic of each server that the inner factory makes.
class NetworkStatsServerFactory : public BaseNetworkServerFactory<NetworkStatsServer> {
public:
    NetworkStatsServerFactory(std::shared_ptr<INetworkServerFactory> inner,
                              std::shared_ptr<Utils::IUpdateScheduler> scheduler)
        : m_inner(std::move(inner)), m_scheduler(std::move(scheduler)) {}

protected:
    // No interval is set here, so the server keeps its default of 10 seconds between stamps.
    std::shared_ptr<NetworkStatsServer> DoCreate() override {
        return std::make_shared<NetworkStatsServer>(m_inner->Create(), m_scheduler);
    }

private:
    std::shared_ptr<INetworkServerFactory> m_inner;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

/// Counts the traffic and latency of each client that the inner factory makes.
class NetworkStatsClientFactory : public BaseNetworkClientFactory<NetworkStatsClient> {
public:
    NetworkStatsClientFactory(std::shared_ptr<INetworkClientFactory> inner,
                              NetworkStatsInstaller::SettingsData settings,
                              std::shared_ptr<Utils::IUpdateScheduler> scheduler)
        : m_inner(std::move(inner)), m_settings(settings), m_scheduler(std::move(scheduler)) {}

protected:
    std::shared_ptr<NetworkStatsClient> DoCreate() override {
        auto client = std::make_shared<NetworkStatsClient>(m_inner->Create(), m_scheduler);
        // The constructor has already run with the default of 10, so this value first counts when
        // Connect schedules the polling: with a setting of 3, Connect passes 3 to the scheduler.
        client->PingInterval = m_settings.PingInterval;
        return client;
    }

private:
    std::shared_ptr<INetworkClientFactory> m_inner;
    NetworkStatsInstaller::SettingsData m_settings;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

} // namespace Orvane::Network
