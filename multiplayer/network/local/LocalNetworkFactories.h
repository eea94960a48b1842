#pragma once

#include "multiplayer/network/BaseNetworkFactories.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"

namespace Orvane::Network {

/// Makes one in-process server, and returns that same server from then on.
class LocalNetworkServerFactory : public BaseNetworkServerFactory<LocalNetworkServer> {
protected:
    std::shared_ptr<LocalNetworkServer> DoCreate() override {
        if (!m_server) {
            m_server = std::make_shared<LocalNetworkServer>();
        }
        return m_server;
    }

private:
    std::shared_ptr<LocalNetworkServer> m_server;
};

/// Makes in-process clients of the server that its server factory holds.
class LocalNetworkClientFactory : public BaseNetworkClientFactory<LocalNetworkClient> {
public:
    explicit LocalNetworkClientFactory(std::shared_ptr<LocalNetworkServerFactory> serverFactory)
        : m_serverFactory(std::move(serverFactory)) {}

protected:
    std::shared_ptr<LocalNetworkClient> DoCreate() override {
        return std::make_shared<LocalNetworkClient>(m_serverFactory->CreateTyped());
    }

private:
    std::shared_ptr<LocalNetworkServerFactory> m_serverFactory;
};

} // namespace Orvane::Network
