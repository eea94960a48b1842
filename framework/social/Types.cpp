#include "framework/social/Types.h"

#include "framework/social/connection/ConnectionInstaller.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterSocialTypes(Host::TypeRegistry& types) {
    types.Add<Connection::ConnectionInstaller>();
}

} // namespace Orvane
