/*
 * Adds `LockstepInstaller` to the type registry that the caller passes in.
 */
#include "multiplayer/lockstep/Types.h"

#include "host/assets/TypeRegistry.h"
#include "multiplayer/lockstep/LockstepInstaller.h"

namespace Orvane::Lockstep {

void RegisterLockstepTypes(Host::TypeRegistry& types) {
    types.Add<LockstepInstaller>();
}

} // namespace Orvane::Lockstep
