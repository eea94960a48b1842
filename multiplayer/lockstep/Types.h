/*
 * Declares the lockstep registration; `TypeRegistry` is only forward-declared here.
 */
#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane::Lockstep {

void RegisterLockstepTypes(Host::TypeRegistry& types);

} // namespace Orvane::Lockstep
