/*
 * Adds the room transport's client and server types to the registry in one call, beside the
 * matchmaking code that uses them.
 */
#include "multiplayer/matchmaking/Types.h"

#include "host/assets/TypeRegistry.h"
#include "multiplayer/matchmaking/room/PhotonNetworkClient.h"
#include "multiplayer/matchmaking/room/PhotonNetworkServer.h"

namespace Orvane::Matchmaking {

void RegisterMatchmakingTypes(Host::TypeRegistry& types) {
    types.Add<Network::PhotonNetworkClient, Network::PhotonNetworkServer>();
}

} // namespace Orvane::Matchmaking
