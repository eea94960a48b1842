/*
 * Registers a host-component binding for the driver, whose setup copies the settings onto it and
 * adds two more components to the same object. When enabled, the installer also binds itself as an
 * initializable, and its Initialize resolves the driver, so that it exists without other code
 * asking for it.
 */
#include "framework/devtools/automation/AutomationServerInstaller.h"

#include "framework/core/dependency/HostComponentBinding.h"
#include "framework/devtools/automation/AutomationServer.h"
#include "host/assets/Fields.h"

namespace Orvane::AutomationServer {

void AutomationServerInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("port", Port);
    fields("enabled", Enabled);
    fields("debugLog", DebugLog);
}

void AutomationServerInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void AutomationServerInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    if (Settings.Enabled) {
        container.Bind<IInitializable>().ToInstance(this);
    }
    // Made even when Enabled is false, so that a later resolve can still get a driver.
    container.BindHostComponent<AutomationDriver>().WithSetup(
        [this](Dependency::IResolutionContainer&, AutomationDriver& driver) {
            // Settings are read through the captured installer when the setup runs, not when the
            // binding is made, so the installer must still exist then.
            driver.Port = Settings.Port;
            driver.DebugLog = Settings.DebugLog;
            driver.Owner().AddComponent<InputSimulator>();
            driver.Owner().AddComponent<AutomationServerOrvane>();
        });
}

void AutomationServerInstaller::Initialize(Dependency::IResolutionContainer& container) {
    container.Resolve<AutomationDriver>();
}

} // namespace Orvane::AutomationServer
