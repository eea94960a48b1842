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

/// Writes a file of the player's data, then its last good copy. Throws `Support::IOException` when the file cannot be
/// written. A copy that cannot be written, while the file is saved, is a warning, given once a run for each file.
void WriteSavedFile(const std::filesystem::path& file, std::string_view bytes);

/// Reads a file of the player's data. When it cannot be read, or has members of the wrong kind while its last good
/// copy has none, it is set aside and the copy is read and written in its place; a missing file is read from its
/// copy and written again from it. Otherwise its members of the wrong kind are skipped. When the text that is read
/// in the end, the file's or the copy's, has members of the wrong kind, it is kept beside the file once, as a file
/// that cannot be read is, since the next save overwrites it. Each of those steps is logged. False when the file is
/// missing and its copy cannot be read, or when neither can be read.
bool ReadSavedFile(const std::filesystem::path& file, const SavedFileReader& read);

/// Keeps a copy of a file whose owner refuses what it holds beside it, as a file that cannot be read is set aside,
/// unless a name that it was kept under holds it already. That name, unless it cannot be kept.
[[nodiscard]] std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file);

} // namespace Host
