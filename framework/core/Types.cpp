/*
 * Passes the core installers, settings and components to the host's type registry, as template
 * arguments in a few grouped calls.
 */
#include "framework/core/Types.h"

#include "framework/core/base/BackendEnvironmentsInstaller.h"
#include "framework/core/base/SettingsAssets.h"
#include "framework/core/dependency/Services.h"
#include "framework/core/events/AppEventsInstaller.h"
#include "framework/core/pooling/HostObjectPool.h"
#include "framework/core/scheduling/BaseInstaller.h"
#include "framework/core/scripting/ScriptEventsInstaller.h"
#include "framework/core/storage/StorageInstaller.h"
#include "framework/core/utils/ExportConfiguration.h"
#include "framework/core/utils/PixelDragThresholdCorrector.h"
#include "framework/core/utils/QuitOnEscapeOrBack.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

// The list is written by hand: a class added to this directory is not registered here until it is
// named in one of these calls and its header is included above. `Services` and `HostObjectPool`,
// for instance, stand beside the installers because the registry takes them in the same way.
void RegisterCoreTypes(Host::TypeRegistry& types) {
    types.Add<Base::BaseInstaller, Base::BackendEnvironmentsInstaller, Base::EnvironmentSettings, Base::ScenesData>();
    types.Add<Dependency::DependencyConfigurer, Dependency::GlobalDependencyConfigurer, Dependency::Services>();
    types.Add<AppEvents::AppEventsInstaller, Base::StorageInstaller, Utils::PixelDragThresholdCorrector>();
    types.Add<Exporter::ExportConfiguration, Exporter::SceneExporterGroup>();
    types.Add<Pooling::HostObjectPool, QuitOnEscapeOrBack>();
    types.Add<ScriptEvents::ScriptEventsInstaller>();
}

} // namespace Orvane
