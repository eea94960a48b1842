/*
 * Declares the call that adds the UI types to a registry.
 */
#pragma once

namespace Host {

class TypeRegistry;

void RegisterUITypes(TypeRegistry& types);

} // namespace Host
