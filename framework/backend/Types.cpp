/*
 * Enters the loading, login and performance types of the backend into the host's type registry, in
 * one call.
 */
#include "framework/backend/Types.h"

#include "framework/backend/loading/ErrorPopups.h"
#include "framework/backend/loading/GameLoadingController.h"
#include "framework/backend/loading/RestarterInstaller.h"
#include "framework/backend/login/LoginInstaller.h"
#include "framework/backend/login/UserAgreementViewController.h"
#include "framework/backend/performance/PerformanceSettingsManager.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterBackendTypes(Host::TypeRegistry& types) {
    using namespace GameLoading;
    // Registration is by explicit list, so a new type that content is to name has to be added
    // here, with its header included above.
    types.Add<GameLoadingController, MaintenanceModePopupController, InvalidSecurityTokenPopupController,
              GameLoadingErrorPopupController, Restart::RestarterInstaller>();
    types.Add<Login::PrototypeInstaller, Login::UserAgreementViewController>();
    types.Add<PerformanceSettings::PerformanceSettingsInstaller>();
}

} // namespace Orvane
