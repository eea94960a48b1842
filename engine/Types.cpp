#include "engine/Types.h"

namespace Vesk {

void RegisterTypes(Host::TypeRegistry& types) {
    RegisterDataTypes(types);
    RegisterMatchingTypes(types);
    RegisterEffectTypes(types);
    RegisterViewTypes(types);
}

} // namespace Vesk
