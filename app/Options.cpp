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

/// Beside an installed program, or else in the source tree that it was built from.
fs::path OwnContent() {
    const fs::path installed = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/match3/content";
    return fs::is_directory(installed) ? installed : fs::path(MATCH3_SOURCE_DIR) / "content";
}

fs::path DefaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return fs::path(data) / "orchard-tales";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local/share/orchard-tales";
    }
    throw Support::ArgumentException("HOME is not set; give --data-dir");
}

/// What the system says, which ends the message of a `Support::IOException` after the path.
std::string ReasonOf(const Support::IOException& failure) {
    const std::string_view message = failure.what();
    const std::size_t at = message.rfind(": ");
    const std::string reason(at == std::string_view::npos ? message : message.substr(at + 2));
    return reason == std::generic_category().message(ENAMETOOLONG)
               ? "its path, or a name in it, is longer than the system allows"
               : reason;
}

/// Makes the folder now, so that nobody starts to play where progress cannot be saved.
void RequireWritable(const fs::path& folder) {
    std::string reason;
    try {
        Support::CreateOwnFolders(folder);
        if (access(folder.c_str(), W_OK | X_OK) == 0) {
            return;
        }
        reason = std::generic_category().message(errno);
    } catch (const Support::IOException& failure) {
        reason = ReasonOf(failure);
    }
    throw Support::ArgumentException("cannot write to the data folder " + folder.string() + ": " + reason);
}

} // namespace

Options Options::Parse(std::span<char*> arguments) {
    Options options{.contentFolders = {OwnContent()}};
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
    for (const fs::path& folder : options.contentFolders) {
        if (!fs::is_directory(folder)) {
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
