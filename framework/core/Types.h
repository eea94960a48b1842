#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane {

/// Registers the assets and components of framework/core that content may name.
void RegisterCoreTypes(Host::TypeRegistry& types);

} // namespace Orvane
