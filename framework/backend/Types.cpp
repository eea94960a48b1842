#include "framework/backend/Types.h"

#include "framework/backend/loading/GameLoadingController.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterBackendTypes(Host::TypeRegistry& types) {
    types.Add<GameLoading::GameLoadingController>();
}

} // namespace Orvane
