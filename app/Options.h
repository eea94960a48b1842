#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace App {

inline constexpr std::string_view kUsage = R"(usage: match3 [--level PATH] [--content DIR]... [--data-dir DIR] [--help]

  --level PATH    play one level on its own, such as Levels/001; Escape ends it
  --content DIR   stack a content folder on the game's own; later ones override earlier ones
  --data-dir DIR  keep the player's data there instead of in the XDG data folder
)";

/// What the command line asks for.
struct Options {
    bool help = false;
    std::optional<std::string> level;
    /// The game's own content first.
    std::vector<std::filesystem::path> contentFolders;
    std::filesystem::path dataFolder;

    /// Throws `Support::ArgumentException` with a line for the user.
    [[nodiscard]] static Options Parse(std::span<char*> arguments);
};

} // namespace App
