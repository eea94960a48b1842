/*
 * Keeps the registry of in-process clients and turns their calls into events for the server's
 * delegates and receiver. A connecting client first calls `OnClientConnecting` for an id and goes
 * on to `OnClientConnected` only if the server runs; disconnecting removes the registration.
 * Handlers run inside these calls and may connect or disconnect clients, so `m_clients` can change
 * under them: loops that call out walk a `Snapshot`, and an id is copied before its entry is
 * erased.
 */
#include "multiplayer/network/local/LocalNetworkServer.h"

#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkMessage.h"
#include "support/Exceptions.h"

#include <algorithm>

namespace Orvane::Network {

LocalNetworkServer::LocalNetworkServer() : m_id(Utils::RandomUtils::GetUuid()) {}

// The result points into `m_clients`, so it must not be used after an insertion or erasure there.
const LocalNetworkServer::Registration* LocalNetworkServer::Find(const LocalNetworkClient& client) const {
    const auto found =
        std::ranges::find_if(m_clients, [&client](const Registration& r) { return r.client == &client; });
    return found != m_clients.end() ? &*found : nullptr;
}

bool LocalNetworkServer::IdHeld(std::uint8_t id) const {
    return std::ranges::any_of(m_clients, [id](const Registration& r) { return r.id == id; });
}

std::vector<Support::Ref<LocalNetworkClient>> LocalNetworkServer::Snapshot() const {
    std::vector<Support::Ref<LocalNetworkClient>> clients;
    for (const Registration& registration : m_clients) {
        if (registration.client) {
            clients.push_back(registration.client);
        }
    }
    return clients;
}

std::uint8_t LocalNetworkServer::OnClientConnecting(LocalNetworkClient& client) {
    // A client destroyed while registered frees its id.
    std::erase_if(m_clients, [](const Registration& r) { return !r.client; });
    // The client's own earlier id counts as held, so that connecting again gives it another.
    for (int id = 1; id <= MaxClients; ++id) {
        // If clients A and B wait with ids 1 and 2, a start makes both connect again: A finds 1
        // and 2 held and gets 3, then B gets the freed 1.
        if (IdHeld(static_cast<std::uint8_t>(id))) {
            continue;
        }
        const auto registered =
            std::ranges::find_if(m_clients, [&client](const Registration& r) { return r.client == &client; });
        if (registered != m_clients.end()) {
            registered->id = static_cast<std::uint8_t>(id);
        } else {
            m_clients.push_back({client, static_cast<std::uint8_t>(id)});
        }
        return static_cast<std::uint8_t>(id);
    }
    // A refused client that was waiting for the server gives its id back.
    std::erase_if(m_clients, [&client](const Registration& r) { return r.client == &client; });
    throw Support::InvalidOperationException("Too many clients.");
}

void LocalNetworkServer::OnClientConnected(LocalNetworkClient& client) {
    const Registration* registration = Find(client);
    if (!m_running || registration == nullptr) {
        return;
    }
    const std::uint8_t id = registration->id;
    m_delegates.ForEach([id](INetworkServerDelegate& dlg) { dlg.OnClientConnected(id); });
}

void LocalNetworkServer::OnClientDisconnected(LocalNetworkClient& client) {
    const Registration* registration = Find(client);
    if (registration == nullptr) {
        return;
    }
    const std::uint8_t id = registration->id;
    m_clients.erase(m_clients.begin() + (registration - m_clients.data()));
    m_delegates.ForEach([id](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(id); });
}

void LocalNetworkServer::DisconnectClient(std::uint8_t clientId) {
    const auto found = std::ranges::find_if(m_clients, [clientId](const Registration& r) { return r.id == clientId; });
    if (found == m_clients.end()) {
        return;
    }
    // The reference is copied out, as disconnecting erases the entry it came from. A client still
    // waiting for the server keeps its registration.
    if (const auto client = found->client; client && client->Connected()) {
        client->Disconnect();
    }
}

void LocalNetworkServer::OnLocalMessageReceived(LocalNetworkClient* origin, ILocalNetworkMessage& msg) {
    const Registration* registration = origin != nullptr ? Find(*origin) : nullptr;
    if (registration == nullptr) {
        return;
    }
    // Taken before the receiver reads, so that both see the length that the sender gave.
    NetworkMessageData header = msg.Data();
    // The sender's id replaces whatever ids the client put in the header.
    header.ClientIds = std::vector<std::uint8_t>{registration->id};
    if (const auto receiver = m_receiver.Get()) {
        const auto reader = msg.Receive();
        receiver->OnMessageReceived(header, *reader);
    }
    m_delegates.ForEach([&header](INetworkServerDelegate& dlg) { dlg.OnMessageReceived(header); });
}

std::unique_ptr<ILocalNetworkMessage> LocalNetworkServer::CreateLocalMessage(const NetworkMessageData& data) {
    std::vector<Support::Ref<LocalNetworkClient>> targets;
    if (m_running) {
        // The loop goes over the registrations, so an unknown id is ignored and a repeated one
        // counts once: with 1, 2 and 3 registered, the list 2, 2, 9 reaches only client 2.
        const bool toAll = !data.ClientIds || data.ClientIds->empty();
        for (const Registration& registration : m_clients) {
            if (registration.client &&
                (toAll || std::ranges::find(*data.ClientIds, registration.id) != data.ClientIds->end())) {
                targets.push_back(registration.client);
            }
        }
    }
    NetworkMessageData header = data;
    header.ClientIds.reset();
    return std::make_unique<LocalNetworkMessage>(std::move(header), std::move(targets));
}

void LocalNetworkServer::Start() {
    if (m_running) {
        return;
    }
    // Set before the walk, since `Connect` asks `Running` and would otherwise leave the clients
    // waiting.
    m_running = true;
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStarted(); });
    for (const auto& client : Snapshot()) {
        if (client && !client->Connected()) {
            client->Connect();
        }
    }
}

void LocalNetworkServer::Stop() {
    if (!m_running) {
        return;
    }
    // Cleared first, so that a client which reconnects from its disconnect handler only registers
    // and waits for the next start.
    m_running = false;
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStopped(); });
    for (const auto& client : Snapshot()) {
        if (client && client->Connected()) {
            client->Disconnect();
        }
    }
}

void LocalNetworkServer::Fail(const Base::Error& err) {
    for (const auto& client : Snapshot()) {
        if (client) {
            client->OnServerFailed(err);
        }
    }
    // The clients have disconnected while the server still ran, so its delegates hear of that
    // before the stop, the reverse of a plain `Stop`.
    Stop();
}

int LocalNetworkServer::GetTimestamp() const {
    // The value wraps about every 49.7 days, and its upper half comes out negative:
    // 1,700,000,000,000 ms leaves 3,487,918,080, returned as -807,049,216.
    return static_cast<int>(static_cast<std::uint32_t>(Utils::TimeUtils::TimestampMilliseconds()));
}

void LocalNetworkServer::Dispose() {
    // Stopping comes first so that the delegates still hear the stop and the disconnections.
    // Clearing the registrations afterwards also forgets the waiting clients, which a later start
    // would otherwise connect.
    Stop();
    m_delegates.Clear();
    m_clients.clear();
}

} // namespace Orvane::Network
