#include "app/Options.h"
#include "app/SingleLevel.h"
#include "framework/devtools/Types.h"
#include "game/Types.h"
#include "host/Runtime.h"
#include "host/assets/TypeRegistry.h"
#include "host/scene/World.h"
#include "host/sdl/Window.h"
#include "multiplayer/lockstep/Types.h"
#include "multiplayer/matchmaking/Types.h"
#include "multiplayer/network/Types.h"
#include "multiplayer/pathfinding/Types.h"
#include "multiplayer/physics/Types.h"
#include "multiplayer/scene/MultiplayerInstaller.h"
#include "support/Exceptions.h"

#include <iostream>

namespace {

void RegisterTypes(Host::TypeRegistry& types) {
    M3Core::RegisterTypes(types);
    Orvane::RegisterDevToolTypes(types);
    Orvane::Physics::RegisterPhysicsTypes(types);
    Orvane::Pathfinding::RegisterPathfindingTypes(types);
    Orvane::Network::RegisterNetworkTypes(types);
    Orvane::Matchmaking::RegisterMatchmakingTypes(types);
    Orvane::Lockstep::RegisterLockstepTypes(types);
    Orvane::Multiplayer::RegisterMultiplayerSceneTypes(types);
}

void Play(const App::Options& options) {
    // Before the window, so that a second game on the folder refuses without showing one.
    std::optional<Support::FolderLock> dataFolderLock = Host::LockDataFolder(options.dataFolder);
    Host::Sdl::Window window(Host::Platform().productName);
    Host::Runtime runtime({options.contentFolders, options.dataFolder, window.Glyphs(), window.Speakers()},
                          std::move(dataFolderLock));
    window.Connect();
    RegisterTypes(Host::GetTypes());
    std::optional<App::SingleLevel> singleLevel;
    if (options.level) {
        singleLevel.emplace(*options.level);
    } else {
        Host::GetWorld().LoadScene("Boot");
    }
    window.Run(runtime);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const auto options = App::Options::Parse(std::span(argv, argc).subspan(1));
        if (options.help) {
            std::cout << App::kUsage;
        } else {
            Play(options);
        }
        return 0;
    } catch (const Support::RepeatedIOException&) {
        // The log has said it already, such as that the data folder has gone during the start.
        return 1;
    } catch (const std::exception& exception) {
        std::cerr << "match3: " << exception.what() << '\n';
        return 1;
    }
}
