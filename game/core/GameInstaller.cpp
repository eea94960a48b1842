/*
 * Tells the dependency container how to make the game's services, then starts the game by
 * resolving GameManager. InstallBindings only names the factories; each factory resolves what its
 * service needs, so one request can pull in others, as GameManager pulls in TrackManager. The
 * loader set in the content is handed to both of these, which therefore work on the same data.
 */
#include "game/core/GameInstaller.h"

#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/login/ILoginData.h"
#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/dependency/Binding.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/locale/Localization.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/loading/ErrorViews.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/EconomyInstaller.h"
#include "game/meta/inbox/NewsManager.h"
#include "game/meta/notifications/GameNotificationManager.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"
#include "host/scene/World.h"

namespace M3Core {
namespace {

using namespace Orvane::Dependency;

// Searches the world when the factory runs, not when it is bound, so the object has to be in a
// scene by then. The container is unused and is there to fit the signature of a factory.
template <class T>
std::shared_ptr<T> FindInScenes(IResolutionContainer&) {
    return Support::Shared(Host::GetWorld().FindFirst<T>());
}

// Resolving the screens leads to FindInScenes. Only the plain pointer is passed on, not a share in
// the ownership.
std::shared_ptr<SceneTransitionManager> CreateSceneTransitionManager(IResolutionContainer& container) {
    return std::make_shared<SceneTransitionManager>(container.Resolve<ScreensController>().get());
}

std::shared_ptr<NewsManager> CreateNewsManager(IResolutionContainer& container) {
    return std::make_shared<NewsManager>(container.Resolve<Orvane::ServerSync::ICommandQueue>());
}

std::shared_ptr<GameNotificationManager> CreateNotificationManager(IResolutionContainer& container) {
    using namespace Orvane::Notifications;
    const auto services = container.Resolve<INotificationServices>();
    // Where no notification services are bound, an empty implementation takes their place, so the
    // manager gets an object either way.
    return std::make_shared<GameNotificationManager>(
        services ? services : std::make_shared<EmptyNotificationServices>(),
        container.Resolve<Orvane::AppEvents::IAppEvents>(), container.Resolve<Orvane::ServerSync::ICommandQueue>(),
        container.Resolve<Orvane::Login::ILoginData>());
}

// The debug flag is looked up by the name it is bound under in InstallBindings; if the two names
// differed, the default of false would apply.
std::shared_ptr<GameErrorHandler> CreateErrorHandler(IResolutionContainer& container) {
    return std::make_shared<GameErrorHandler>(
        container.Resolve<Orvane::Alert::IAlertView>(), container.Resolve<Orvane::Locale::Localization>(),
        container.Resolve<Orvane::AppEvents::IAppEvents>(), container.Resolve<Orvane::Restart::IRestarter>(),
        container.Resolve<Orvane::Helpshift::IHelpshift>(), container.Resolve<bool>("game_debug", false));
}

std::shared_ptr<Orvane::Social::IPlayerData> CreatePlayerData(IResolutionContainer& container) {
    return std::make_shared<GameInstaller::PlayerDataProvider>(container.Resolve<Orvane::Login::ILoginData>());
}

} // namespace

void GameInstaller::InstallBindings(IBindingContainer& container) {
    // The installer binds itself, which is how Initialize can be reached through the container.
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<bool>("game_debug").ToInstance(Host::GetPlatform().isDebugBuild);
    container.Bind<GameErrorHandler>()
        .ToMethod(&CreateErrorHandler)
        .As<Orvane::GameLoading::IGameErrorHandler>()
        .As<Support::IDisposable>();
    container.Bind<Orvane::Social::IPlayerData>().ToMethod(&CreatePlayerData);
    container.Install(std::make_shared<EconomyInstaller>());

    // The two factories that are methods need this installer's loader; the others are free
    // functions.
    container.Bind<GameManager>().ToMethod(this, &GameInstaller::CreatePlayerManager).As<Support::IDisposable>();
    container.Bind<ScreensController>().ToMethod(&FindInScenes<ScreensController>);
    container.Bind<PopupsController>().ToMethod(&FindInScenes<PopupsController>);
    container.Bind<SceneTransitionManager>().ToMethod(&CreateSceneTransitionManager);
    container.Bind<NewsManager>().ToMethod(&CreateNewsManager);
    container.Bind<TrackManager>().ToMethod(this, &GameInstaller::CreateTrackManager);
    container.Bind<GameNotificationManager>()
        .ToMethod(&CreateNotificationManager)
        .As<Orvane::Notifications::NotificationManager>()
        .As<Support::IDisposable>();
}

// The result is dropped because creating the manager is the point: its constructor prepares the
// loader and registers for updates.
void GameInstaller::Initialize(IResolutionContainer& container) {
    (void)container.Resolve<GameManager>();
}

void GameInstaller::Describe(Host::Fields& fields) {
    Installer::Describe(fields);
    fields("initialJsonGameResource", m_initialJsonGameResource);
    fields("initialJsonPlayerResource", m_initialJsonPlayerResource);
    fields("editorDebug", m_editorDebug);
    fields("dataLoader", m_dataLoader);
}

std::string GameInstaller::PlayerDataProvider::Id() const {
    // Without a login the id is the text "0", not an empty one.
    return std::to_string(m_login ? m_login->UserId() : 0);
}

// Makes the GameManager, in spite of the name. Resolving TrackManager here runs
// CreateTrackManager, so that one must not ask for GameManager in turn, or the two would wait on
// each other.
std::shared_ptr<GameManager> GameInstaller::CreatePlayerManager(IResolutionContainer& container) const {
    return std::make_shared<GameManager>(
        container.Resolve<Orvane::Utils::IUpdateScheduler>(), container.Resolve<Orvane::AppEvents::IAppEvents>(),
        container.Resolve<TrackManager>(), container.Resolve<Orvane::ServerSync::ICommandQueue>(), m_dataLoader);
}

std::shared_ptr<TrackManager> GameInstaller::CreateTrackManager(IResolutionContainer& container) const {
    return std::make_shared<TrackManager>(container.Resolve<Orvane::ServerEvents::IEventTracker>(), m_dataLoader);
}

} // namespace M3Core
