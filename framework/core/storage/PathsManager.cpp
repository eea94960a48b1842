/*
 * Holds the folder paths of the current runtime, copied from the platform by `Init`. Until then
 * the path getters throw and callbacks wait in a list, which `Init` runs in the order they came.
 * `Combine` needs none of this state.
 */
#include "framework/core/storage/PathsManager.h"

#include "host/PerRuntime.h"
#include "host/platform/Platform.h"
#include "support/Exceptions.h"

namespace Orvane::IO::PathsManager {
namespace {

struct Folders {
    bool known = false;
    std::string content;
    std::string persistent;
    std::vector<std::function<void()>> waiting;
};

const Folders& KnownFolders() {
    const Folders& folders = Host::PerRuntime<Folders>();
    if (!folders.known) {
        throw Support::InvalidOperationException("Uninitialized PathsManager");
    }
    return folders;
}

} // namespace

void Init() {
    Folders& folders = Host::PerRuntime<Folders>();
    folders.content = Host::GetPlatform().dataPath;
    folders.persistent = Host::GetPlatform().persistentDataPath;
    // Set before the callbacks run, so that they can ask for paths, and a `CallOnLoaded` made
    // inside one runs at once. The list is emptied first, so a second `Init` does not repeat them.
    folders.known = true;
    for (const auto& callback : std::exchange(folders.waiting, {})) {
        callback();
    }
}

void CallOnLoaded(std::function<void()> callback) {
    Folders& folders = Host::PerRuntime<Folders>();
    if (folders.known) {
        callback();
    } else {
        folders.waiting.push_back(std::move(callback));
    }
}

std::string DataPath() {
    return KnownFolders().content;
}

std::string AppPersistentDataPath() {
    return KnownFolders().persistent;
}

std::string PersistentDataPath() {
    return AppPersistentDataPath();
}

std::string StreamingAssetsPath() {
    return KnownFolders().content;
}

std::string TemporaryDataPath() {
    return AppPersistentDataPath();
}

std::string TemporaryCachePath() {
    return TemporaryDataPath();
}

std::string Combine(std::string_view a, std::string_view b) {
    // Joining an empty `b` as a path would add a slash, turning "saves" into "saves/".
    return b.empty() ? std::string(a) : (std::filesystem::path(a) / b).string();
}

} // namespace Orvane::IO::PathsManager
