#pragma once

#include "framework/core/network/INetworkClient.h"
#include "framework/core/network/INetworkServer.h"
#include "multiplayer/network/DelegateList.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>

namespace Orvane::Network {

/// What the servers of the transports share: their delegates, their receiver and whether they run. A delegate added
/// while the server runs hears at once that it has started.
template <std::derived_from<INetworkServer> Interface = INetworkServer>
class NetworkServerBase : public Interface {
public:
    [[nodiscard]] bool Running() const override { return m_running; }

    void AddDelegate(INetworkServerDelegate* dlg) override {
        if (dlg == nullptr) {
            return;
        }
        m_delegates.Add(dlg);
        if (m_running) {
            dlg->OnServerStarted();
        }
    }
    void RemoveDelegate(INetworkServerDelegate* dlg) override { m_delegates.Remove(dlg); }
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { m_receiver = receiver; }

    [[nodiscard]] bool LatencySupported() const override { return false; }

protected:
    Support::Ref<INetworkMessageReceiver> m_receiver;
    DelegateList<INetworkServerDelegate> m_delegates;
    bool m_running = false;
};

/// What the clients of the transports share: their delegates and their receiver. A delegate hears at once that it is
/// registered. None of these transports measures its latency.
///
/// From `Disconnect` to the next `Connect` a client hands on no message, not even one that was on its way: what a
/// reliable transport delivered is then always the whole beginning of what was sent, which the lockstep's numbering of
/// turns by arrival relies on.
template <std::derived_from<INetworkClient> Interface = INetworkClient>
class NetworkClientBase : public Interface {
public:
    void AddDelegate(INetworkClientDelegate* dlg) override {
        if (dlg == nullptr) {
            return;
        }
        m_delegates.Add(dlg);
        dlg->OnClientRegistered(*this);
    }
    void RemoveDelegate(INetworkClientDelegate* dlg) override { m_delegates.Remove(dlg); }
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { m_receiver = receiver; }

    [[nodiscard]] bool LatencySupported() const override { return false; }
    [[nodiscard]] int Latency() const override { return -1; }

protected:
    Support::Ref<INetworkMessageReceiver> m_receiver;
    DelegateList<INetworkClientDelegate> m_delegates;
};

/// The next client id of a server that hands them out in turn, 1 to 255 and round again, skipping those that `inUse`;
/// none when every one is.
template <std::predicate<std::uint8_t> InUse>
[[nodiscard]] std::optional<std::uint8_t> NextClientIdInTurn(std::uint8_t& next, InUse inUse) {
    for (int tries = 0; tries < 255; ++tries) {
        const std::uint8_t id = next;
        next = next == 255 ? 1 : next + 1;
        if (!inUse(id)) {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace Orvane::Network
