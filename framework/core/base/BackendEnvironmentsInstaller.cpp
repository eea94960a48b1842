/*
 * Turns the installer's settings into two bindings, the storage and the environment list. The
 * container calls the factory methods, and the list's factory asks the container for the storage,
 * so both sides share the binding instead of building their own.
 */
#include "framework/core/base/BackendEnvironmentsInstaller.h"

#include "host/assets/Fields.h"
#include "host/platform/Platform.h"

namespace Orvane::Base {

void BackendEnvironmentsInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("persistsSelection", PersistsSelection);
    fields("dynamicEnvironmentUrls", DynamicEnvironmentUrls);
    fields("dynamicEnvironmentEndpointPattern", DynamicEnvironmentEndpointPattern);
    fields("environments", Environments);
}

// The reference points into this object and lives as long as it does. With the initial values iOS
// and Android give "Production", and every other platform, the editor included, gives
// "Development".
const std::string& BackendEnvironmentsInstaller::DefaultEnvironmentsData::CurrentProductionEnvironment() const {
    switch (Host::GetPlatform().kind) {
    case Host::PlatformKind::IOS: return IosProductionEnvironment;
    case Host::PlatformKind::Android: return AndroidProductionEnvironment;
    default: return CommonProductionEnvironment;
    }
}

void BackendEnvironmentsInstaller::DefaultEnvironmentsData::Describe(Host::Fields& fields) {
    fields("iosProductionEnvironment", IosProductionEnvironment);
    fields("androidProductionEnvironment", AndroidProductionEnvironment);
    fields("commonProductionEnvironment", CommonProductionEnvironment);
    fields("defaultEnvironment", DefaultEnvironment);
}

void BackendEnvironmentsInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
    fields("defaults", Defaults);
}

// The factories are bound to this installer and read its fields when they run, so it must still
// exist then.
void BackendEnvironmentsInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IBackendEnvironmentStorage>().ToMethod(this, &BackendEnvironmentsInstaller::CreateStorage);
    container.Bind<BackendEnvironment>()
        .ToMethod(this, &BackendEnvironmentsInstaller::CreateEnvironments)
        .As<IBackendEnvironment>();
}

// Both kinds get the same two names. They differ only in whether a selection is remembered.
std::shared_ptr<IBackendEnvironmentStorage> BackendEnvironmentsInstaller::CreateStorage() const {
    const std::string& production = Defaults.CurrentProductionEnvironment();
    if (Settings.PersistsSelection) {
        return std::make_shared<PersistentBackendEnvironmentStorage>(production, Defaults.DefaultEnvironment);
    }
    return std::make_shared<DefaultBackendEnvironmentStorage>(production, Defaults.DefaultEnvironment);
}

std::shared_ptr<BackendEnvironment>
BackendEnvironmentsInstaller::CreateEnvironments(Dependency::IResolutionContainer& container) const {
    // The constructor copies the environments, so later changes to the settings do not reach an
    // object already made.
    return std::make_shared<BackendEnvironment>(Settings.Environments, container.Resolve<IBackendEnvironmentStorage>());
}

} // namespace Orvane::Base
