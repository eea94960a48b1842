/*
 * Wires the attribution manager and its AppsFlyer tracker into the dependency container. The
 * tracker's installer contributes an IMarketingTracker binding, and the manager's installer
 * collects whatever trackers are bound when the manager is resolved. Initialize resolves the
 * manager so that it exists and listens before the game has loaded. Both installers read their
 * settings inside the binding callbacks through a captured pointer, so they must stay alive as
 * long as the container may run these.
 */
#include "framework/services/marketing/MarketingInstaller.h"

#include "framework/core/dependency/Binding.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/storage/IAttrStorage.h"
#include "framework/core/storage/StorageInstaller.h"
#include "framework/services/marketing/AppsFlyer.h"
#include "host/assets/Fields.h"

namespace Orvane::Marketing {

using Dependency::IResolutionContainer;

void MarketingInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("debugMode", DebugMode);
}

void MarketingInstaller::Describe(Host::Fields& fields) {
    // The base describes its own fields first; leaving this out would drop them from the
    // description.
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void MarketingInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // Registers the installer itself, which is what lets Initialize be reached through the
    // container.
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<IMarketingAttributionManager>()
        .ToMethod(
            [](IResolutionContainer& resolver) {
                // The install mark needs the storage under the persistent tag, because it has to
                // be found again on the next run.
                return std::make_shared<OrvaneMarketingAttributionManager>(
                    resolver.Resolve<AppEvents::IAppEvents>(),
                    resolver.Resolve<Attributes::IAttrStorage>(Base::StorageInstaller::PersistentTag));
            },
            [this](IResolutionContainer& resolver, IMarketingAttributionManager& manager) {
                manager.SetDebugMode(Settings.DebugMode);
                // Two bound trackers with one name make AddTracker throw here, which breaks off
                // the resolution of the manager.
                for (const auto& tracker : resolver.ResolveList<IMarketingTracker>()) {
                    manager.AddTracker(tracker);
                }
                // Comes while the manager is being set up, ahead of the install report that needs
                // the user id.
                manager.SetLoginData(resolver.Resolve<Login::ILoginData>());
            })
        .As<Support::IDisposable>();
}

// The result is dropped on purpose; what counts is the construction, which subscribes to the game
// load, and the setup callback after it.
void MarketingInstaller::Initialize(IResolutionContainer& container) {
    (void)container.Resolve<IMarketingAttributionManager>();
}

void AppsFlyerInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("activeOnIOS", ActiveOnIOS);
    fields("iosAppsFlyerKey", IosAppsFlyerKey);
    fields("iosAppID", IosAppID);
    fields("activeOnAndroid", ActiveOnAndroid);
    fields("androidAppsFlyerKey", AndroidAppsFlyerKey);
    fields("androidAppID", AndroidAppID);
    fields("oneLinkId", OneLinkId);
}

void AppsFlyerInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void AppsFlyerInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // When inactive nothing is bound, so the manager simply finds no tracker from here.
    if (!Settings.ActiveOnAndroid) {
        return;
    }
    // Gives the tracker an SDK to resolve even where no real one has been bound.
    container.BindDefault<IAppsFlyerSdk>().ToSingle<AbsentAppsFlyerSdk>();
    container.Bind<OrvaneAppsFlyer>()
        .ToMethod([this](IResolutionContainer& resolver) {
            const auto tracker = std::make_shared<OrvaneAppsFlyer>(resolver.Resolve<IAppsFlyerSdk>());
            tracker->AppsFlyerKey = Settings.AndroidAppsFlyerKey;
            tracker->AppID = Settings.AndroidAppID;
            tracker->OneLinkId = Settings.OneLinkId;
            // Init comes last, since the key and the ids have to be on the tracker by then.
            tracker->Init();
            return tracker;
        })
        .As<IMarketingTracker, Support::IDisposable>();
}

} // namespace Orvane::Marketing
