/*
 * Chooses at install time between a tracker that does nothing and a real one, and binds the choice
 * as `IEventTracker`. The real one is made in two steps: `CreateTracker` constructs it, then
 * `SetupTracker` copies the settings and the resolved services into its public fields.
 */
#include "framework/backend/tracking/ServerEventsInstaller.h"

#include "framework/backend/loading/GameErrorHandlerExtensions.h"
#include "framework/backend/scripting/ServerBridges.h"
#include "host/assets/Fields.h"

namespace Orvane::ServerEvents {

// The strings name the settings apart from the C++ members, so a member can be renamed without
// changing its string.
void ServerEventsInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
    fields("autoStart", AutoStart);
    fields("maxOutOfSyncInterval", MaxOutOfSyncInterval);
    fields("sendInterval", SendInterval);
    fields("timeout", Timeout);
    fields("backoffMultiplier", BackoffMultiplier);
}

void ServerEventsInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    if (Settings.UseEmpty) {
        container.Bind<IEventTracker>().ToSingle<EmptyEventTracker>();
    } else {
        container.Bind<OrvaneEventTracker>()
            .ToMethod(this, &ServerEventsInstaller::CreateTracker, &ServerEventsInstaller::SetupTracker)
            .As<IEventTracker>();
        container.Bind<ScriptEvents::ServerEventsBridge>()
            .ToSingle<ScriptEvents::ServerEventsBridge, IEventTracker>()
            .As<ScriptEvents::IScriptEventsBridge>();
    }
    // Stands outside the branch, so the container's disposables include whichever tracker was
    // bound.
    container.Bind<Support::IDisposable>().ToLookup<IEventTracker>();
}

// `AutoStart` goes in through the constructor, before `SetupTracker` has assigned a single field.
std::shared_ptr<OrvaneEventTracker> ServerEventsInstaller::CreateTracker(Dependency::IResolutionContainer& container) {
    return std::make_shared<OrvaneEventTracker>(container.Resolve<Utils::IUpdateScheduler>(), Settings.AutoStart);
}

void ServerEventsInstaller::SetupTracker(Dependency::IResolutionContainer& container, OrvaneEventTracker& tracker) {
    tracker.Timeout = Settings.Timeout;
    tracker.MaxOutOfSyncInterval = Settings.MaxOutOfSyncInterval;
    tracker.SendInterval = Settings.SendInterval;
    tracker.BackoffMultiplier = Settings.BackoffMultiplier;
    tracker.HttpClient = container.Resolve<Network::IHttpClient>();
    tracker.DeviceInfo = container.Resolve<Hardware::IDeviceInfo>();
    tracker.CommandQueue = container.Resolve<ServerSync::ICommandQueue>();
    tracker.BreadcrumbManager = container.Resolve<Crash::IBreadcrumbManager>();
    tracker.SetAppEvents(container.Resolve<AppEvents::IAppEvents>().get());
    tracker.LoginData = container.Resolve<Login::ILoginData>();
    // Without a handler no dialog is set up. The subscription is kept in the installer, so its
    // life is tied to the installer and not to the tracker.
    if (const auto handler = container.Resolve<GameLoading::IGameErrorHandler>()) {
        m_errorDialog = GameLoading::GameErrorHandlerExtensions::Setup(handler, tracker);
    }
}

} // namespace Orvane::ServerEvents
