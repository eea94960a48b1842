/*
 * Declares the registration call, needing only a forward-declared registry.
 */
#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane::Physics {

void RegisterPhysicsTypes(Host::TypeRegistry& types);

} // namespace Orvane::Physics
