/*
 * Declares the registration call, with TypeRegistry forward-declared to spare an include.
 */
#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane::Pathfinding {

void RegisterPathfindingTypes(Host::TypeRegistry& types);

} // namespace Orvane::Pathfinding
