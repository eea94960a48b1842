#include "app/Options.h"
#include "app/SingleLevel.h"
#include "framework/devtools/Types.h"
#include "game/Types.h"
#include "host/Console.h"
#include "host/Runtime.h"
#include "host/assets/TypeRegistry.h"
#include "host/platform/EndingLine.h"
#include "host/platform/EndingSignals.h"
#include "host/platform/MemoryReserve.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFileWriter.h"
#include "host/scene/World.h"
#include "host/sdl/DisplayLoss.h"
#include "host/sdl/EndingBox.h"
#include "host/sdl/Window.h"
#include "multiplayer/lockstep/Types.h"
#include "multiplayer/matchmaking/Types.h"
#include "multiplayer/network/Types.h"
#include "multiplayer/pathfinding/Types.h"
#include "multiplayer/physics/Types.h"
#include "multiplayer/scene/MultiplayerInstaller.h"
#include "support/Exceptions.h"

#include <iostream>
#include <string>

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

/// Empty when the game ends as a player ends it; else the line that tells why it could not go on.
std::string Play(const App::Options& options) {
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
        // As the level alone would, a start that meets a mistake in the content ends with it.
        Host::GetPlatform().contentErrorsEnd = true;
        // A start that ends at a read of the player's files that fails writes nothing: what its parts save before the
        // player is loaded waits until then.
        Host::GetSavedFileWriter().Hold();
        Host::GetWorld().LoadScene("Boot");
    }
    window.Run(runtime);
    // What the game's parts save as they let go is saved within the ending's time, while the window still tells it.
    singleLevel.reset();
    runtime.End();
    if (const auto display = window.LostDisplayAtTheEnd()) {
        return Host::Sdl::DisplayGoneLine(*display);
    }
    const Host::Platform& platform = Host::GetPlatform();
    if (platform.outOfMemory) {
        // What the ending could not save, if anything, is told on the same line.
        return platform.failure.empty() ? Host::kOutOfMemoryLine
                                        : std::string(Host::kOutOfMemoryLine) + "; " + platform.failure;
    }
    return platform.failure;
}

/// False when the text cannot be written, as to a full disk: a caller that saves the output would miss it.
bool WriteOut(std::string_view text) {
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
}

/// Ends a start that cannot go on with the line that tells why: on standard error, and in a window for a player who
/// started the game from a desktop's menu and sees no terminal.
int Refuse(const std::string& line) {
    std::cerr << "match3: " << line << '\n' << std::flush;
    Host::ShowEndingLine(line);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // From the first moment, so that no signal ends the game halfway through a write.
    const Host::EndingSignals endingSignals;
    // Before any thread, and before a library can meet a limit on the address space.
    Host::HoldMemoryReserve();
    // A limit that leaves no room for the reserve, or what the libraries' constructors took of it, leaves none for
    // the window, whose libraries would write to blocks that never came; nor for a box that says so.
    if (!Host::KeepMemoryReserve() || !Host::MemoryReserveWhole()) {
        std::cerr << "match3: " << Host::kOutOfMemoryLine << '\n' << std::flush;
        return 1;
    }
    Host::ShowEndingLinesWith(&Host::Sdl::ShowEndingBox);
    try {
        const auto options = App::Options::Parse(std::span(argv, argc).subspan(1));
        if (options.help) {
            if (!WriteOut(App::kUsage)) {
                return Refuse("cannot write the help to standard output");
            }
        } else if (const std::string failure = Play(options); !failure.empty()) {
            return Refuse(failure);
        }
        return 0;
    } catch (const Support::RepeatedIOException& told) {
        // The log has said it already on standard error, such as that the data folder has gone during the start.
        Host::ShowEndingLine(told.what());
        return 1;
    } catch (const std::exception& exception) {
        return Refuse(Host::IsWantOfMemory(exception) ? Host::kOutOfMemoryLine : exception.what());
    }
}
