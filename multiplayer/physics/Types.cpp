/*
 * Adds the capsule and mesh collider types to the registry the caller passes.
 */
#include "multiplayer/physics/Types.h"

#include "host/assets/TypeRegistry.h"
#include "multiplayer/physics/HostColliders.h"

namespace Orvane::Physics {

void RegisterPhysicsTypes(Host::TypeRegistry& types) {
    types.Add<CapsuleCollider, MeshCollider>();
}

} // namespace Orvane::Physics
