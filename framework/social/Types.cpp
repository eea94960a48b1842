#include "framework/social/Types.h"

#include "framework/social/SocialFrameworkInstaller.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterSocialTypes(Host::TypeRegistry& types) {
    types.Add<Social::SocialFrameworkInstaller>();
}

} // namespace Orvane
