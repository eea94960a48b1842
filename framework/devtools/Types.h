#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane {

/// Registers the assets and components of framework/devtools that content may name.
void RegisterDevToolTypes(Host::TypeRegistry& types);

} // namespace Orvane
