#include "engine/Types.h"

namespace Vesk {

void RegisterTypes(Host::TypeRegistry& types) {
    RegisterDataTypes(types);
    RegisterMatchingTypes(types);
    RegisterViewTypes(types);
}

} // namespace Vesk
