/*
 * Adds the gravity hint extension of the matching code to the given type registry.
 */
#include "engine/Types.h"

#include "engine/matching/hints/ExpansiveExtension.h"
#include "host/assets/TypeRegistry.h"

namespace Vesk {

void RegisterMatchingTypes(Host::TypeRegistry& types) {
    types.Add<GravityHints::ExpansiveExtension>();
}

} // namespace Vesk
