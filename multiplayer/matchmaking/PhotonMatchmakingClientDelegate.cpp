/*
 * Carries a found match into the room client's configuration. The match and the client may arrive
 * in either order: each is stored, and `ApplyConfig` copies the settings once both are there.
 */
#include "multiplayer/matchmaking/PhotonMatchmakingClientDelegate.h"

#include "multiplayer/matchmaking/room/PhotonNetworkClient.h"
#include "support/Exceptions.h"

namespace Orvane::Matchmaking {

void PhotonMatchmakingClientDelegate::OnMatched(const Match& match) {
    auto config = std::make_shared<Network::PhotonNetworkConfig>();
    config->RoomName = match.Id;
    // A match under way is joined: `Running` true gives `CreateRoom` false.
    config->CreateRoom = !match.Running;
    const Attributes::AttrDic server = match.ServerInfo.AsDic();
    if (const auto region = server.TryGet(RegionAttrKey)) {
        // An unknown region name leaves the configuration's default in place, as a missing one
        // does.
        if (const auto parsed = Network::ParseRegion(region->ToString())) {
            config->ForceRegion = *parsed;
        }
    }
    if (const auto address = server.TryGet(ServerAttrKey)) {
        config->ForceServer = address->ToString();
    }
    if (const auto appId = server.TryGet(AppIdAttrKey)) {
        config->ForceAppId = appId->ToString();
    }
    m_config = std::move(config);
    ApplyConfig();
}

void PhotonMatchmakingClientDelegate::ApplyConfig() {
    Network::PhotonNetworkClient* network = m_network.Get();
    if (network == nullptr || m_config == nullptr) {
        return;
    }
    if (!network->Config) {
        network->Config = std::make_shared<Network::PhotonNetworkConfig>();
    }
    // Copied field by field, so the client's other settings survive. Values the match did not give
    // are copied as defaults, which clears those forced by an earlier match.
    network->Config->RoomName = m_config->RoomName;
    network->Config->CreateRoom = m_config->CreateRoom;
    network->Config->ForceRegion = m_config->ForceRegion;
    network->Config->ForceServer = m_config->ForceServer;
    network->Config->ForceAppId = m_config->ForceAppId;
}

void PhotonMatchmakingClientDelegate::OnClientRegistered(Network::INetworkClient& client) {
    auto* room = dynamic_cast<Network::PhotonNetworkClient*>(&client);
    // Checked before `m_network` is set, so a wrong client leaves the previous one in place.
    if (room == nullptr) {
        throw Support::InvalidCastException("The matchmaking delegate needs a room client.");
    }
    m_network = room;
    ApplyConfig();
}

void PhotonMatchmakingClientDelegate::OnNetworkError(const Base::Error&) {
    if (m_matchmaking) {
        m_matchmaking->Stop();
    }
}

void PhotonMatchmakingClientDelegate::Dispose() {
    if (m_network) {
        m_network->RemoveDelegate(this);
    }
    // With no client, a later match is stored but applied to nothing.
    m_network = nullptr;
}

} // namespace Orvane::Matchmaking
