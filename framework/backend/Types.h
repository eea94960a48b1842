#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane {

/// Registers the assets and components of framework/backend that content may name.
void RegisterBackendTypes(Host::TypeRegistry& types);

} // namespace Orvane
