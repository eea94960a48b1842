/*
 * Declares the matchmaking registration; `TypeRegistry` is only forward-declared here.
 */
#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane::Matchmaking {

void RegisterMatchmakingTypes(Host::TypeRegistry& types);

} // namespace Orvane::Matchmaking
