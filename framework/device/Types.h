#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane {

/// Registers the assets and components of framework/device that content may name.
void RegisterDeviceTypes(Host::TypeRegistry& types);

} // namespace Orvane
