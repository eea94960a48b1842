/*
 * Wires the two ends of scene replication into the dependency container and describes the
 * installer's settings. Each controller is bound with a pair of methods: one constructs it from
 * resolved services, the other receives it finished and hands it the scene behaviours bound for
 * its side. Both controllers resolve NetworkSceneContext through the binding made here.
 */
#include "multiplayer/scene/MultiplayerInstaller.h"

#include "framework/backend/crash/ICrashReporter.h"
#include "framework/core/dependency/IResolutionContainer.h"
#include "framework/core/network/INetworkClient.h"
#include "framework/core/network/INetworkServer.h"
#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/views/HostViews.h"

namespace Orvane::Multiplayer {

using Dependency::IResolutionContainer;

// The names are spelled out apart from the members, so renaming a member does not change the name
// it is described under.
void SyncGroupSettings::Describe(Host::Fields& fields) {
    fields("syncInterval", SyncInterval);
}

void MultiplayerInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("multiplayerParentTag", MultiplayerParentTag);
    fields("serverBufferSize", ServerBufferSize);
    fields("syncGroupsSettings", SyncGroupsSettings);
}

void MultiplayerInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void MultiplayerInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<NetworkServerSceneController>().ToMethod(this, &MultiplayerInstaller::CreateServerSceneController,
                                                            &MultiplayerInstaller::SetupServerSceneController);
    // The lookup points at the controller's own binding instead of naming a second creation
    // method. The client controller does the same below for its base type and for updates.
    container.Bind<Utils::IDeltaUpdateable>().ToLookup<NetworkServerSceneController>();
    container.Bind<HostNetworkClientSceneController>().ToMethod(
        this, &MultiplayerInstaller::CreateClientSceneController, &MultiplayerInstaller::SetupClientSceneController);
    container.Bind<NetworkClientSceneController>().ToLookup<HostNetworkClientSceneController>();
    container.Bind<Utils::IDeltaUpdateable>().ToLookup<HostNetworkClientSceneController>();
    container.BindDefault<NetworkSceneContext>().ToMethod(this, &MultiplayerInstaller::CreateContext);
}

std::shared_ptr<NetworkServerSceneController>
MultiplayerInstaller::CreateServerSceneController(IResolutionContainer& resolver) {
    // The game time is passed as a raw pointer, so the controller does not keep it alive;
    // something else must own it for as long as the controller uses it.
    auto controller = std::make_shared<NetworkServerSceneController>(
        resolver.Resolve<Network::INetworkServerFactory>()->Create(), resolver.Resolve<NetworkSceneContext>(),
        resolver.Resolve<Utils::IGameTime>().get());
    controller->BufferSize = Settings.ServerBufferSize;
    return controller;
}

void MultiplayerInstaller::SetupServerSceneController(IResolutionContainer& resolver,
                                                      NetworkServerSceneController& controller) {
    // The server controller must already have a scene when its constructor returns, since the
    // behaviours go straight into it.
    for (const auto& behaviour : resolver.ResolveList<INetworkSceneBehaviour>("Server")) {
        controller.Scene()->AddBehaviour(behaviour);
    }
}

std::shared_ptr<HostNetworkClientSceneController>
MultiplayerInstaller::CreateClientSceneController(IResolutionContainer& resolver) {
    auto controller = std::make_shared<HostNetworkClientSceneController>(
        resolver.Resolve<Network::INetworkClientFactory>()->Create(), resolver.Resolve<NetworkSceneContext>());
    // Reporting is optional: without a crash reporter the controller simply gets no handler from
    // here.
    if (const auto reporter = resolver.Resolve<Crash::ICrashReporter>()) {
        // The weak pointer keeps the controller from prolonging the reporter's life; once the
        // reporter is gone, the handler does nothing. Restart copies the handler list into the
        // parser's callback, so a handler takes effect with the first Restart after it was added.
        controller->HandleException.push_back([weak = std::weak_ptr(reporter)](const BehaviourParseException& e) {
            if (const auto reporter = weak.lock()) {
                reporter->ReportHandledException(e);
            }
        });
    }
    return controller;
}

// The client has no view scene until it restarts, so its behaviours wait for each one it makes.
void MultiplayerInstaller::SetupClientSceneController(IResolutionContainer& resolver,
                                                      HostNetworkClientSceneController& controller) {
    for (const auto& behaviour : resolver.ResolveList<INetworkSceneBehaviour>("Client")) {
        controller.ViewSceneBehaviours.push_back(behaviour);
    }
}

std::shared_ptr<NetworkSceneContext> MultiplayerInstaller::CreateContext() {
    return std::make_shared<NetworkSceneContext>();
}

void RegisterMultiplayerSceneTypes(Host::TypeRegistry& types) {
    types.Add<MultiplayerInstaller>();
}

} // namespace Orvane::Multiplayer
