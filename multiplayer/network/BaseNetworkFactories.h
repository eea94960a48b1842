#pragma once

#include "framework/core/network/INetworkClient.h"
#include "framework/core/network/INetworkServer.h"

#include <optional>
#include <vector>

namespace Orvane::Network {

/// Makes clients of one type and adds the same delegates, in order, to each.
template <std::derived_from<INetworkClient> T>
class BaseNetworkClientFactory : public INetworkClientFactory {
public:
    explicit BaseNetworkClientFactory(std::optional<std::vector<INetworkClientDelegate*>> delegates = std::nullopt)
        : m_delegates(std::move(delegates)) {}

    [[nodiscard]] std::shared_ptr<INetworkClient> Create() override { return CreateTyped(); }

    [[nodiscard]] std::shared_ptr<T> CreateTyped() {
        auto client = DoCreate();
        SetupDelegates(*client);
        return client;
    }

protected:
    [[nodiscard]] virtual std::shared_ptr<T> DoCreate() = 0;

    void SetupDelegates(T& client) const {
        for (INetworkClientDelegate* dlg : m_delegates.value_or(std::vector<INetworkClientDelegate*>{})) {
            client.AddDelegate(dlg);
        }
    }

private:
    std::optional<std::vector<INetworkClientDelegate*>> m_delegates;
};

/// Makes servers of one type and adds the same delegates, in order, to each.
template <std::derived_from<INetworkServer> T>
class BaseNetworkServerFactory : public INetworkServerFactory {
public:
    explicit BaseNetworkServerFactory(std::optional<std::vector<INetworkServerDelegate*>> delegates = std::nullopt)
        : m_delegates(std::move(delegates)) {}

    [[nodiscard]] std::shared_ptr<INetworkServer> Create() override { return CreateTyped(); }

    [[nodiscard]] std::shared_ptr<T> CreateTyped() {
        auto server = DoCreate();
        SetupDelegates(*server);
        return server;
    }

protected:
    [[nodiscard]] virtual std::shared_ptr<T> DoCreate() = 0;

    void SetupDelegates(T& server) const {
        for (INetworkServerDelegate* dlg : m_delegates.value_or(std::vector<INetworkServerDelegate*>{})) {
            server.AddDelegate(dlg);
        }
    }

private:
    std::optional<std::vector<INetworkServerDelegate*>> m_delegates;
};

} // namespace Orvane::Network
