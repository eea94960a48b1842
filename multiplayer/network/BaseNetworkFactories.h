#pragma once

#include "framework/core/network/INetworkClient.h"
#include "framework/core/network/INetworkServer.h"

#include <optional>
#include <vector>

namespace Orvane::Network {

/// The delegates that a factory adds to each endpoint it makes; none adds nothing.
using ClientDelegates = std::optional<std::vector<std::shared_ptr<INetworkClientDelegate>>>;
using ServerDelegates = std::optional<std::vector<std::shared_ptr<INetworkServerDelegate>>>;

/// Makes clients of one type and adds the same delegates, in order, to each. It keeps the delegates alive.
template <std::derived_from<INetworkClient> T>
class BaseNetworkClientFactory : public INetworkClientFactory {
public:
    explicit BaseNetworkClientFactory(ClientDelegates delegates = std::nullopt) : m_delegates(std::move(delegates)) {}

    [[nodiscard]] std::shared_ptr<INetworkClient> Create() override { return CreateTyped(); }

    [[nodiscard]] std::shared_ptr<T> CreateTyped() {
        auto client = DoCreate();
        SetupDelegates(*client);
        return client;
    }

protected:
    [[nodiscard]] virtual std::shared_ptr<T> DoCreate() = 0;

    void SetupDelegates(T& client) const {
        if (m_delegates) {
            for (const auto& dlg : *m_delegates) {
                client.AddDelegate(dlg.get());
            }
        }
    }

private:
    ClientDelegates m_delegates;
};

/// Makes servers of one type and adds the same delegates, in order, to each. It keeps the delegates alive.
template <std::derived_from<INetworkServer> T>
class BaseNetworkServerFactory : public INetworkServerFactory {
public:
    explicit BaseNetworkServerFactory(ServerDelegates delegates = std::nullopt) : m_delegates(std::move(delegates)) {}

    [[nodiscard]] std::shared_ptr<INetworkServer> Create() override { return CreateTyped(); }

    [[nodiscard]] std::shared_ptr<T> CreateTyped() {
        auto server = DoCreate();
        SetupDelegates(*server);
        return server;
    }

protected:
    [[nodiscard]] virtual std::shared_ptr<T> DoCreate() = 0;

    void SetupDelegates(T& server) const {
        if (m_delegates) {
            for (const auto& dlg : *m_delegates) {
                server.AddDelegate(dlg.get());
            }
        }
    }

private:
    ServerDelegates m_delegates;
};

} // namespace Orvane::Network
