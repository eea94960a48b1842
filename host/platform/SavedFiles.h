#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

/// Reads one text of the player's data into its owner, who keeps it only once it is read, and answers where and why
/// members were skipped. `name` names the file in messages. Throws `Support::Exception` when it cannot understand it.
using SavedFileReader = std::function<std::vector<std::string>(const std::string& text, const std::string& name)>;

/// The last good copy of a file of the player's data, which lies beside it.
[[nodiscard]] std::filesystem::path LastGoodCopyOf(const std::filesystem::path& file);

/// Writes a file of the player's data, then its last good copy. Throws `Support::IOException`.
void WriteSavedFile(const std::filesystem::path& file, std::string_view bytes);

/// Reads a file of the player's data. When it cannot be read, or has members of the wrong kind while its last good
/// copy has none, it is set aside and the copy is read and written in its place; otherwise its members of the wrong
/// kind are skipped. Each of those steps is logged. False when the file is missing, or when it cannot be read and
/// its copy cannot either.
bool ReadSavedFile(const std::filesystem::path& file, const SavedFileReader& read);

/// Keeps a copy of a file whose owner refuses what it holds beside it, under a name of its own, as a file that cannot
/// be read is set aside. That name, unless it cannot.
[[nodiscard]] std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file);

} // namespace Host
