#include "app/Options.h"

#include "support/Exceptions.h"
#include "support/Files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace App {
namespace {

namespace fs = std::filesystem;

/// Beside an installed program, or else in the source tree that it was built from. A folder that is there but empty,
/// such as one that an old install left behind, is passed over; when none is found, each place looked in is named.
fs::path OwnContent() {
    const fs::path places[] = {
        fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/match3/content",
        fs::path(MATCH3_SOURCE_DIR) / "content",
    };
    std::string looked;
    for (const fs::path& place : places) {
        std::error_code error;
        const bool folder = fs::is_directory(place, error);
        // One that cannot be listed is taken, so that the reading of its files names the reason.
        const bool empty = folder && fs::directory_iterator(place, error) == fs::directory_iterator() && !error;
        if (folder && !empty) {
            return place;
        }
        looked += (looked.empty() ? "" : ", then in ") + place.string() + (folder ? " (empty)" : "");
    }
    throw Support::ArgumentException("the game's content is missing: it was looked for in " + looked);
}

/// A relative XDG_DATA_HOME is ignored, as the XDG rules say; a relative HOME or one that is not there is refused,
/// since the data folder would then depend on where the game was started, or a whole home would be made.
fs::path DefaultDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data == '/') {
        return fs::path(data) / "orchard-tales";
    }
    const std::string ignored = data != nullptr && *data != '\0'
                                    ? std::string(", and XDG_DATA_HOME is ignored, as it is not absolute: ") + data
                                    : std::string();
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        throw Support::ArgumentException("HOME is not set" + ignored + "; give --data-dir");
    }
    if (*home != '/') {
        throw Support::ArgumentException(std::string("HOME is not absolute: ") + home + ignored + "; give --data-dir");
    }
    if (std::error_code error; !fs::is_directory(home, error)) {
        const std::string reason = error ? error.message() : "it is not a folder";
        throw Support::ArgumentException(std::string("HOME is ") + home + ", which cannot be used: " + reason +
                                         ignored + "; give --data-dir");
    }
    return fs::path(home) / ".local/share/orchard-tales";
}

/// What the system says about a failure, in words a player can act on.
std::string ReasonOf(int error) {
    return error == ENAMETOOLONG ? "its path, or a name in it, is longer than the system allows"
                                 : std::generic_category().message(error);
}

/// Makes the folder now, so that nobody starts to play where progress cannot be saved.
void RequireWritable(const fs::path& folder) {
    std::string reason;
    try {
        Support::CreateOwnFolders(folder);
        if (access(folder.c_str(), W_OK | X_OK) == 0) {
            return;
        }
        reason = ReasonOf(errno);
    } catch (const Support::IOException& failure) {
        reason = failure.Error() != 0 ? ReasonOf(failure.Error()) : failure.what();
    }
    throw Support::ArgumentException("cannot write to the data folder " + folder.string() + ": " + reason);
}

} // namespace

Options Options::Parse(std::span<char*> arguments) {
    Options options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string option = *next++;
        const auto value = [&] {
            if (next == arguments.end() || **next == '\0') {
                throw Support::ArgumentException(option + " needs a value");
            }
            return std::string(*next++);
        };
        if (option == "--help") {
            return {.help = true};
        }
        if (option == "--level") {
            options.level = value();
        } else if (option == "--content") {
            options.contentFolders.emplace_back(value());
        } else if (option == "--data-dir") {
            options.dataFolder = fs::absolute(value());
        } else {
            throw Support::ArgumentException("unknown option " + option + "; try --help");
        }
    }
    options.contentFolders.insert(options.contentFolders.begin(), OwnContent());
    for (const fs::path& folder : options.contentFolders) {
        std::error_code error;
        const fs::file_status status = fs::status(folder, error);
        if (status.type() == fs::file_type::none) {
            throw Support::ArgumentException("cannot read the content folder " + folder.string() + ": " +
                                             error.message());
        }
        if (status.type() != fs::file_type::not_found && !fs::is_directory(status)) {
            throw Support::ArgumentException("the content folder " + folder.string() + " is not a folder");
        }
        if (!fs::is_directory(status)) {
            throw Support::ArgumentException("there is no content folder " + folder.string());
        }
    }
    if (options.dataFolder.empty()) {
        options.dataFolder = DefaultDataFolder();
    }
    RequireWritable(options.dataFolder);
    return options;
}

} // namespace App
