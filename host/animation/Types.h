/*
 * Declares the registration of the animation types, with the registry only forward-declared.
 */
#pragma once

namespace Host {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& types);

} // namespace Host
