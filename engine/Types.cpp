/*
 * Registers the engine's types by passing one registry through each folder's own registration
 * function.
 */
#include "engine/Types.h"

namespace Vesk {

void RegisterTypes(Host::TypeRegistry& types) {
    RegisterDataTypes(types);
    RegisterLevelTypes(types);
    RegisterMatchingTypes(types);
    RegisterEffectTypes(types);
    RegisterModifierTypes(types);
    RegisterViewTypes(types);
}

} // namespace Vesk
