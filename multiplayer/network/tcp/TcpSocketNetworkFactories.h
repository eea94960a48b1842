/*
 * Builds TCP servers and clients from installer settings. Each factory settles its configuration
 * once, when constructed, and every DoCreate then makes a new endpoint from that configuration and
 * the shared scheduler.
 */
#pragma once

#include "multiplayer/network/BaseNetworkFactories.h"
#include "multiplayer/network/installers/SocketNetworkInstallers.h"
#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"

namespace Orvane::Network {

class TcpSocketNetworkServerFactory : public BaseNetworkServerFactory<TcpSocketNetworkServer> {
public:
    // Settings without a Config fall back to a default-constructed TcpSocketNetworkConfig, so
    // address and port then come from that type and not from the server constructor's default
    // arguments.
    TcpSocketNetworkServerFactory(TcpSocketNetworkInstaller::SettingsData settings,
                                  std::shared_ptr<Utils::IUpdateScheduler> scheduler, ServerDelegates delegates = {})
        : BaseNetworkServerFactory(std::move(delegates)), m_config(settings.Config.value_or(TcpSocketNetworkConfig{})),
          m_scheduler(std::move(scheduler)) {}

protected:
    // The server made here does not listen yet: the port is taken by Start, which is also where a
    // port that cannot be had throws.
    std::shared_ptr<TcpSocketNetworkServer> DoCreate() override {
        return std::make_shared<TcpSocketNetworkServer>(m_scheduler, m_config.ServerAddress, m_config.ServerPort);
    }

private:
    TcpSocketNetworkConfig m_config;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

class TcpSocketNetworkClientFactory : public BaseNetworkClientFactory<TcpSocketNetworkClient> {
public:
    TcpSocketNetworkClientFactory(TcpSocketNetworkInstaller::SettingsData settings,
                                  std::shared_ptr<Utils::IUpdateScheduler> scheduler, ClientDelegates delegates = {})
        : BaseNetworkClientFactory(std::move(delegates)), m_config(settings.Config.value_or(TcpSocketNetworkConfig{})),
          m_scheduler(std::move(scheduler)) {}

protected:
    // The client comes back idle; its address is first looked at by Connect.
    std::shared_ptr<TcpSocketNetworkClient> DoCreate() override {
        return std::make_shared<TcpSocketNetworkClient>(m_scheduler, m_config.ServerAddress, m_config.ServerPort);
    }

private:
    TcpSocketNetworkConfig m_config;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

} // namespace Orvane::Network
