#pragma once

#include "support/Exceptions.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Support {

/// What a failed system call of the file layer says about the path it was given. Every call below goes through
/// `Classify`, so that no call site decides alone what an error means.
enum class CallError {
    /// Nothing has the name: ENOENT, and ENOTDIR where the folder that should hold it is ours.
    Absent,
    /// The name leads round a loop of links (ELOOP), which every later call finds the same.
    Loop,
    /// Anything else: the system could not do it now (no permission, too few handles, no memory, an I/O error...),
    /// which says nothing about the bytes or the name.
    Failed,
};

/// What an error number of a failed call means. `folderIsOurs` is whether the folders above the path are the game's
/// own, where a file in the place of a folder is the same as no file.
[[nodiscard]] CallError Classify(int error, bool folderIsOurs = true);

/// What lies at a name, looked at without following a link there.
enum class NameState { Free, Taken, Unknown };

/// Whether something has the name, by `lstat`; `Unknown` when the system cannot tell now, with `errno` set.
[[nodiscard]] NameState LookAtName(const std::filesystem::path& path);

/// What one read of a file found. Damage says something about what lies at the path: it is no regular file (a FIFO, a
/// socket, a device, a folder, a link to one or a loop of links), or it holds more than the reader takes; reading
/// again finds the same. A failure says nothing about it: the system could not give the bytes now (no permission, too
/// few handles, no memory, an I/O error...), and the file may be whole.
struct FileRead {
    enum class Outcome { Bytes, Missing, Damaged, Failed };

    Outcome outcome = Outcome::Missing;
    /// What it holds, when it was read.
    std::string bytes;
    /// Why it is damaged or could not be read, in a message that names the file; empty otherwise.
    std::string reason;
    /// The system's error number of a failure; 0 otherwise.
    int error = 0;
};

/// Reads a file once. A file that is no regular file, or that is larger than `largest` when it is looked at, is never
/// opened, since opening a FIFO or a device can wait for good or act on it. It is read up to the size that the system
/// gives for it: a read that ends before that size is tried once more from where it stopped, and is a failure when it
/// stops there again, unless the system then gives the file that smaller size. No memory for its bytes is a failure.
[[nodiscard]] FileRead TryReadFile(const std::filesystem::path& path,
                                   std::uintmax_t largest = std::numeric_limits<std::uintmax_t>::max());

/// The file's bytes, or nothing when there is no such file. Throws `IOException` for damage and for a failure alike,
/// as `TryReadFile` tells them, with the system's error number for a failure.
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

/// Removes a file. False when there is none. Throws `IOException` when it cannot, or when it is a folder.
bool RemoveFile(const std::filesystem::path& path);

/// Removes a folder with all that lies in it, without following the links in it. False when there is none. Throws
/// `IOException` when something in it cannot be removed; what could be removed is gone.
bool RemoveFolder(const std::filesystem::path& folder);

/// Gives a file or a folder another name, in place of what had it, as `rename` does. Throws `IOException`.
void Rename(const std::filesystem::path& from, const std::filesystem::path& to);

/// A handle on a folder for the system's calls that take one, such as a signal handler's, or -1 with `errno` set; the
/// caller closes it.
[[nodiscard]] int OpenFolder(const std::filesystem::path& folder);

struct HeldFolderHandles;

/// An advisory lock on a folder, so that two programs do not use it at once. It is held for as long as the object
/// lives, whatever becomes of the folder's path, and the system lets go of it when the process ends in any way, a kill
/// included.
///
/// It is taken on the folder itself, which nobody can remove or replace while it is held. Where the file system cannot
/// lock a folder (on NFS, where a lock needs a handle open for writing), it is taken on the file `game.lock` in the
/// folder instead, held open for writing; that file can be removed by hand, and then a second holder is let in.
///
/// While it is held, every write, rename, removal and folder creation below the folder's path, by the functions above,
/// is done through the handle on the folder as it was when the lock was taken, never by its path. First, the path is
/// checked to still name that folder: once the folder has been moved, removed or replaced, nothing more is written,
/// neither in it nor at its old path, and the first refusal says so (`RequireHeldFolderInPlace`). A write under way as
/// it goes lands in the folder wherever it now is, or fails as the folder's going. Writes on any thread may use it: the
/// held folders are behind a mutex, and each write keeps the folder's handle open until it ends, even should the lock
/// be let go of meanwhile.
class FolderLock {
public:
    /// Nothing when another lock holds the folder, in this process or another. Makes the folder if it is missing.
    /// Throws `IOException` when the lock cannot be taken for another reason. `whenGone` is what a write refused
    /// because the folder has gone says; by default, that the folder has been moved or removed.
    [[nodiscard]] static std::optional<FolderLock> TryTake(const std::filesystem::path& folder,
                                                           std::string whenGone = {});

    FolderLock(FolderLock&& other) noexcept = default;
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock();

private:
    explicit FolderLock(std::shared_ptr<const HeldFolderHandles> handles) : m_handles(std::move(handles)) {}

    /// Shared with the writes under way, which keep it open until they end.
    std::shared_ptr<const HeldFolderHandles> m_handles;
};

/// The first refusal of a write in a held folder that has gone. It is the folder's failure, not that of whoever wrote.
struct FolderGoneException : IOException {
    using IOException::IOException;
};

/// A held folder that the system cannot tell is in its place, as it has said already since the folder was last found
/// there: a failure as any other, which the log leaves out.
struct RepeatedFolderUnknownException : RepeatedIOException {
    using RepeatedIOException::RepeatedIOException;
};

/// Throws `FolderGoneException` when the path lies below the path of a folder that a `FolderLock` of this process
/// holds, and that path no longer names the locked folder. Every write above calls it first; a reader may call it to
/// read nothing there. The first refusal is said once: the ones after it throw `RepeatedIOException`, until the folder
/// is back in its place. When the system cannot tell now whether the folder is in its place, it throws `IOException`
/// with the system's error, and `RepeatedFolderUnknownException` after that until the folder is found in its place.
void RequireHeldFolderInPlace(const std::filesystem::path& path);

/// Whether a name from outside stays below the folder that it is joined to: not absolute, and without ".." steps.
[[nodiscard]] bool StaysInsideFolder(std::string_view relativePath);

} // namespace Support
