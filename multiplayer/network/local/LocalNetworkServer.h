#pragma once

#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/local/ILocalNetworkServer.h"

#include <vector>

namespace Orvane::Network {

/// A server whose clients live in the same process. Nothing is queued: every handler of a message runs inside its
/// `Send`, and may send in turn.
///
/// Clients get ids from 1 to 254, the lowest free one first. A client stays registered from its first attempt to
/// connect until it disconnects, so that a client which tried while the server was stopped is connected by `Start`.
class LocalNetworkServer : public NetworkServerBase<ILocalNetworkServer> {
public:
    static constexpr int MaxClients = 254;

    LocalNetworkServer();

    /// Throws `InvalidOperationException` when all ids are taken.
    std::uint8_t OnClientConnecting(LocalNetworkClient& client) override;
    void OnClientConnected(LocalNetworkClient& client) override;
    void OnClientDisconnected(LocalNetworkClient& client) override;
    void OnLocalMessageReceived(LocalNetworkClient* origin, ILocalNetworkMessage& msg) override;
    /// To the registered clients named in the header, or to all of them when it names none. A stopped server's message
    /// goes nowhere.
    [[nodiscard]] std::unique_ptr<ILocalNetworkMessage> CreateLocalMessage(const NetworkMessageData& data) override;

    /// A random GUID, made once.
    [[nodiscard]] std::string Id() const override { return m_id; }
    void Start() override;
    /// Disconnects the connected clients after announcing the stop.
    void Stop() override;
    /// The clients hear the error and disconnect; the server's own delegates hear only the disconnections and the stop.
    void Fail(const Base::Error& err) override;
    /// The client disconnects at once, as by its own `Disconnect`.
    void DisconnectClient(std::uint8_t clientId) override;

    /// The low 32 bits of the milliseconds since the epoch.
    [[nodiscard]] int GetTimestamp() const override;

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateLocalMessage(data);
    }
    void Dispose() override;

private:
    struct Registration {
        Support::Ref<LocalNetworkClient> client;
        std::uint8_t id;
    };

    [[nodiscard]] const Registration* Find(const LocalNetworkClient& client) const;
    [[nodiscard]] bool IdHeld(std::uint8_t id) const;
    /// The live clients, as they stand before a walk that may change them.
    [[nodiscard]] std::vector<Support::Ref<LocalNetworkClient>> Snapshot() const;

    std::vector<Registration> m_clients;
    std::string m_id;
};

} // namespace Orvane::Network
