#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane::Network {

/// Registers the installers of the multiplayer transports that content may name.
void RegisterNetworkTypes(Host::TypeRegistry& types);

} // namespace Orvane::Network
