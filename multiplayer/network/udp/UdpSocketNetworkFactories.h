/*
 * Two factories that turn installer settings into a configured server or client. Each keeps its
 * own copy of the configuration, and DoCreate builds a new endpoint from it on every call, all
 * sharing one scheduler. DoCreate neither starts the server nor connects the client.
 */
#pragma once

#include "multiplayer/network/BaseNetworkFactories.h"
#include "multiplayer/network/installers/SocketNetworkInstallers.h"
#include "multiplayer/network/udp/UdpSocketNetworkClient.h"
#include "multiplayer/network/udp/UdpSocketNetworkServer.h"

namespace Orvane::Network {

class UdpSocketNetworkServerFactory : public BaseNetworkServerFactory<UdpSocketNetworkServer> {
public:
    // Settings without a Config fall back to a default-constructed UdpSocketNetworkConfig.
    UdpSocketNetworkServerFactory(UdpSocketNetworkInstaller::SettingsData settings,
                                  std::shared_ptr<Utils::IUpdateScheduler> scheduler, ServerDelegates delegates = {})
        : BaseNetworkServerFactory(std::move(delegates)), m_config(settings.Config.value_or(UdpSocketNetworkConfig{})),
          m_scheduler(std::move(scheduler)) {}

protected:
    std::shared_ptr<UdpSocketNetworkServer> DoCreate() override {
        auto server = std::make_shared<UdpSocketNetworkServer>(m_scheduler, m_config.PeerLimit, m_config.ConnectionKey,
                                                               m_config.UpdateTime);
        // Start reads the port, so it has to be set before that. Address and PeersPerAddress keep
        // the server's own defaults.
        server->Port = m_config.ServerPort;
        return server;
    }

private:
    UdpSocketNetworkConfig m_config;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

class UdpSocketNetworkClientFactory : public BaseNetworkClientFactory<UdpSocketNetworkClient> {
public:
    UdpSocketNetworkClientFactory(UdpSocketNetworkInstaller::SettingsData settings,
                                  std::shared_ptr<Utils::IUpdateScheduler> scheduler, ClientDelegates delegates = {})
        : BaseNetworkClientFactory(std::move(delegates)), m_config(settings.Config.value_or(UdpSocketNetworkConfig{})),
          m_scheduler(std::move(scheduler)) {}

protected:
    std::shared_ptr<UdpSocketNetworkClient> DoCreate() override {
        auto client =
            std::make_shared<UdpSocketNetworkClient>(m_scheduler, m_config.ConnectionKey, m_config.UpdateTime);
        // Connect reads both fields, so they are set before the client is handed out;
        // LookupTimeout and Resolver keep the client's defaults.
        client->ServerAddress = m_config.ServerAddress;
        client->ServerPort = m_config.ServerPort;
        return client;
    }

private:
    UdpSocketNetworkConfig m_config;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

} // namespace Orvane::Network
