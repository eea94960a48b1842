#pragma once

#include "support/Exceptions.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Support {

/// The file's bytes, or nothing when there is no such file. Throws `IOException` when it is there but cannot be read,
/// is no regular file, or holds more than `largest` bytes: a FIFO, a socket, a device or a folder, or a link to one,
/// is never opened, nor is a file that is larger when it is looked at.
[[nodiscard]] std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                                  std::uintmax_t largest = std::numeric_limits<std::uintmax_t>::max());

/// Replaces a file so that a crash or a power cut at any point leaves the old or the new bytes, and the new ones once
/// it returns. Only the owner can read it. Missing folders are created as `CreateOwnFolders` does. Throws
/// `IOException`, also when the file is written but a folder that holds it cannot be synced.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Creates a folder and those above it that are missing, so that only their owner can enter them. Folders that are
/// there keep their mode. Throws `IOException`, also when a new folder's name cannot be synced in the folder above it,
/// unless that file system keeps nothing to sync; the next call or write that uses that folder syncs its name first.
void CreateOwnFolders(const std::filesystem::path& folder);

/// Whether a file has the name that such a write gives its temporary file: ".writing-" and six letters or digits.
[[nodiscard]] bool IsUnfinishedWrite(const std::filesystem::path& path);

/// Removes the leftovers of writes cut short in a folder, though not in the folders below it: regular files with such a
/// name. One younger than a minute is kept, as another copy of the program may still be writing it. What cannot be
/// removed stays, and nothing is removed in a held folder that has gone (`RequireHeldFolderInPlace`).
void RemoveUnfinishedWrites(const std::filesystem::path& folder);

/// An advisory lock on a folder itself, so that two programs do not use it at once. It is held for as long as the
/// object lives, whatever becomes of the files in the folder, and the system lets go of it when the process ends in any
/// way, a kill included. While it is held, a write below the folder's path first checks that the path still names the
/// locked folder: once the folder has been moved, removed or replaced, nothing is written in its place.
class FolderLock {
public:
    /// Nothing when another lock holds the folder, in this process or another. Makes the folder if it is missing.
    /// Throws `IOException` when the lock cannot be taken for another reason. `whenGone` is what a write refused
    /// because the folder has gone says; by default, that the folder has been moved or removed.
    [[nodiscard]] static std::optional<FolderLock> TryTake(const std::filesystem::path& folder,
                                                           std::string whenGone = {});

    FolderLock(FolderLock&& other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}
    FolderLock& operator=(FolderLock other) noexcept;
    ~FolderLock();

private:
    explicit FolderLock(int handle) : m_handle(handle) {}

    int m_handle;
};

/// The first refusal of a write in a held folder that has gone. It is the folder's failure, not that of whoever wrote.
struct FolderGoneException : IOException {
    using IOException::IOException;
};

/// Throws `FolderGoneException` when the path lies below the path of a folder that a `FolderLock` of this process
/// holds, and that path no longer names the locked folder. `WriteFileAtomically` and `CreateOwnFolders` call it first;
/// other writes in such a folder, a removal included, call it themselves. The first refusal is said once: the ones
/// after it throw `RepeatedIOException`, until the folder is back in its place.
void RequireHeldFolderInPlace(const std::filesystem::path& path);

/// Whether a name from outside stays below the folder that it is joined to: not absolute, and without ".." steps.
[[nodiscard]] bool StaysInsideFolder(std::string_view relativePath);

} // namespace Support
