#pragma once

#include "framework/core/network/INetworkClient.h"
#include "multiplayer/matchmaking/MatchmakingClient.h"
#include "multiplayer/matchmaking/room/PhotonNetworkConfig.h"

namespace Orvane::Network {
class PhotonNetworkClient;
}

namespace Orvane::Matchmaking {

/// Joins matchmaking to the room transport: a found match's room and server go into the room client's configuration,
/// so that its next `Connect` joins (or creates) the match's room. A network error on that road stops matchmaking.
class PhotonMatchmakingClientDelegate : public IMatchmakingClientDelegate,
                                        public Network::INetworkClientDelegate,
                                        public Support::IDisposable {
public:
    static constexpr std::string_view RegionAttrKey = "region";
    static constexpr std::string_view ServerAttrKey = "addr";
    static constexpr std::string_view AppIdAttrKey = "app_id";

    explicit PhotonMatchmakingClientDelegate(IMatchmakingClient& matchmaking) : m_matchmaking(&matchmaking) {}

    void OnStart() override {}
    void OnWaiting(int) override {}
    void OnMatched(const Match& match) override;
    void OnStopped(bool) override {}
    void OnError(const Base::Error&) override {}

    /// The client must be a room client.
    void OnClientRegistered(Network::INetworkClient& client) override;
    void OnClientConnected() override {}
    void OnClientDisconnected() override {}
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error&) override;

    void Dispose() override;

private:
    void ApplyConfig();

    Support::Ref<IMatchmakingClient> m_matchmaking;
    Support::Ref<Network::PhotonNetworkClient> m_network;
    std::shared_ptr<Network::PhotonNetworkConfig> m_config;
};

} // namespace Orvane::Matchmaking
