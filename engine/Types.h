#pragma once

namespace Host {
class TypeRegistry;
} // namespace Host

namespace Vesk {

/// Makes every class of the engine known to content.
void RegisterTypes(Host::TypeRegistry& types);

// One for each folder, defined in its Types.cpp.
void RegisterDataTypes(Host::TypeRegistry& types);
void RegisterLevelTypes(Host::TypeRegistry& types);
void RegisterMatchingTypes(Host::TypeRegistry& types);
void RegisterEffectTypes(Host::TypeRegistry& types);
void RegisterModifierTypes(Host::TypeRegistry& types);
void RegisterViewTypes(Host::TypeRegistry& types);

} // namespace Vesk
