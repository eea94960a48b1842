#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Support {

/// The file's bytes, or nothing when there is no such file. Throws `IOException` when it is there but cannot be read,
/// or is no regular file: a FIFO, a socket, a device or a folder, or a link to one, is never opened.
[[nodiscard]] std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Replaces a file so that a crash or a power cut at any point leaves the old or the new bytes, and the new ones once
/// it returns. Only the owner can read it. Missing folders are created as `CreateOwnFolders` does. Throws
/// `IOException`.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Creates a folder and those above it that are missing, so that only their owner can enter them. Folders that are
/// there keep their mode. Throws `IOException`.
void CreateOwnFolders(const std::filesystem::path& folder);

/// Whether a file is the leftover of such a write that was cut short.
[[nodiscard]] bool IsUnfinishedWrite(const std::filesystem::path& path);

/// Removes the leftovers of writes cut short in a folder, though not in the folders below it. One younger than a
/// minute is kept, as another copy of the program may still be writing it. What cannot be removed stays.
void RemoveUnfinishedWrites(const std::filesystem::path& folder);

/// Whether a name from outside stays below the folder that it is joined to: not absolute, and without ".." steps.
[[nodiscard]] bool StaysInsideFolder(std::string_view relativePath);

} // namespace Support
