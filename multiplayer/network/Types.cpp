/*
 * Adds the network statistics installer to the host's type registry, the one type registered here.
 */
#include "multiplayer/network/Types.h"

#include "host/assets/TypeRegistry.h"
#include "multiplayer/network/installers/NetworkStatsInstaller.h"

namespace Orvane::Network {

void RegisterNetworkTypes(Host::TypeRegistry& types) {
    types.Add<NetworkStatsInstaller>();
}

} // namespace Orvane::Network
