/*
 * Binds the command queue, real or empty, and the receiver of pushed commands. The real queue is
 * made in two steps: a factory function constructs it with the scheduler and the HTTP client, then
 * SetupQueue hands it the settings and the remaining services. The script bridge is bound only
 * along with the real queue.
 */
#include "framework/backend/commands/ServerSyncInstaller.h"

#include "framework/backend/loading/GameErrorHandlerExtensions.h"
#include "framework/backend/scripting/ServerBridges.h"
#include "host/assets/Fields.h"

namespace Orvane::ServerSync {

using ServerEvents::IEventTracker;

void ServerSyncInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
    fields("ignoreResponses", IgnoreResponses);
    fields("sendInterval", SendInterval);
    fields("maxOutOfSyncInterval", MaxOutOfSyncInterval);
    fields("timeout", Timeout);
    fields("backoffMultiplier", BackoffMultiplier);
    fields("pingEnabled", PingEnabled);
}

void ServerSyncInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    if (Settings.UseEmpty) {
        container.Bind<ICommandQueue>().ToSingle<EmptyCommandQueue>();
    } else {
        const auto create = [](Dependency::IResolutionContainer& services) {
            return std::make_shared<CommandQueue>(services.Resolve<Utils::IUpdateScheduler>(),
                                                  services.Resolve<Network::IHttpClient>());
        };
        // The setup step is bound to a bare this, so the installer has to live until the container
        // has run it.
        container.Bind<ICommandQueue>().ToMethod(create, std::bind_front(&ServerSyncInstaller::SetupQueue, this));
        container.Bind<ScriptEvents::ServerSyncBridge>()
            .ToSingle<ScriptEvents::ServerSyncBridge, ICommandQueue>()
            .As<ScriptEvents::IScriptEventsBridge>();
    }
    container.Bind<Support::IDisposable>().ToLookup<ICommandQueue>();
    // Bound with either queue, since the working mailbox asks for a receiver whichever one is
    // chosen.
    container.Bind<CommandReceiver>().ToSingle();
}

void ServerSyncInstaller::SetupQueue(Dependency::IResolutionContainer& container, CommandQueue& queue) {
    queue.IgnoreResponses = Settings.IgnoreResponses;
    queue.SetSendInterval(Settings.SendInterval);
    queue.MaxOutOfSyncInterval = Settings.MaxOutOfSyncInterval;
    queue.Timeout = Settings.Timeout;
    queue.BackoffMultiplier = Settings.BackoffMultiplier;
    queue.SetPingEnabled(Settings.PingEnabled);
    // Passes a bare pointer, which gives the queue no ownership of the events object.
    queue.SetAppEvents(container.Resolve<AppEvents::IAppEvents>().get());
    // The tracker is optional: without one, TrackSystemEvent is left as it was. The bound function
    // holds its own copy of the resolved pointer.
    if (const auto tracker = container.Resolve<IEventTracker>()) {
        queue.TrackSystemEvent = std::bind_front(&IEventTracker::TrackSystemEvent, tracker);
    }
    queue.LoginData = container.Resolve<Login::ILoginData>();
    queue.CommandReceiver = container.Resolve<CommandReceiver>();
    // The result is stored in the installer, not in the queue, so the installer also has to be
    // kept for the error dialogs.
    m_errorDialogs =
        GameLoading::GameErrorHandlerExtensions::Setup(container.Resolve<GameLoading::IGameErrorHandler>(), queue);
}

} // namespace Orvane::ServerSync
