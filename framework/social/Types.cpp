/*
 * Adds the connection, platform and social installers to the type registry, so that the host can
 * find them by type; a new social installer needs a line here too.
 */
#include "framework/social/Types.h"

#include "framework/social/SocialFrameworkInstaller.h"
#include "framework/social/connection/ConnectionInstaller.h"
#include "framework/social/platforms/PlatformInstallers.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterSocialTypes(Host::TypeRegistry& types) {
    types.Add<Connection::ConnectionInstaller>();
    types.Add<Social::FacebookInstaller, Social::GoogleInstaller, Social::GameCenterInstaller>();
    types.Add<Social::SocialFrameworkInstaller>();
}

} // namespace Orvane
