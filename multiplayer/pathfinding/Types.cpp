/*
 * Adds the pathfinding types to the host's registry, so that callers need not include the headers
 * that define them.
 */
#include "multiplayer/pathfinding/Types.h"

#include "host/assets/TypeRegistry.h"
#include "multiplayer/pathfinding/tools/ConvexVolumeMarker.h"
#include "multiplayer/pathfinding/tools/PathfindingDebugger.h"

namespace Orvane::Pathfinding {

void RegisterPathfindingTypes(Host::TypeRegistry& types) {
    types.Add<ConvexVolumeMarker, NavMeshDebugDrawer>();
}

} // namespace Orvane::Pathfinding
