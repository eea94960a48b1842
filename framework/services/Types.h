/*
 * Declares the registration function; a forward declaration is enough for its reference parameter.
 */
#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane {

void RegisterServiceTypes(Host::TypeRegistry& types);

} // namespace Orvane
