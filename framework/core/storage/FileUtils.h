#pragma once

#include "framework/core/serialization/Stream.h"
#include "support/Files.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
struct SaveOutcome;
}

/// Files by path. A path that holds "://" is a URL, which can only be read, and blocks while it is. Failures throw
/// `Support::IOException`. A write replaces its file in one step, and only the owner can read it or enter the folders
/// that are made for it.
///
/// While the game runs, what it writes as it plays is handed on to the runtime's writer (`Host::SavedFileWriter`),
/// which makes it off the frame's thread in turn with the saves of the player's files, so that no frame waits for the
/// disk. The reads here find at once what the writes and removals handed on leave, and a write or removal made at once
/// first waits for one of the same file that was handed on, so that the older never lands after it.
namespace Orvane::IO::FileUtils {

[[nodiscard]] bool IsUrl(std::string_view path);
void CheckLocalPath(std::string_view path);
/// False for a URL and for a read-only file.
[[nodiscard]] bool IsWritable(const std::string& path);
void CheckWritablePath(const std::string& path);

/// Without trailing slashes.
[[nodiscard]] std::string CleanPath(std::string_view path);
/// Against a URL the relative part resolves as a link would, so the last step of a base without a final slash is lost.
[[nodiscard]] std::string Combine(std::string_view base, std::string_view relative);
/// The link that leads from one absolute path or URL to another, or `toPath` when they are on different sites.
[[nodiscard]] std::string MakeRelativePath(std::string_view fromPath, std::string_view toPath);
/// Adds the file name to a path that stands for a folder.
[[nodiscard]] std::string SetDefaultFileName(const std::string& path, std::string_view fileName);

/// These and the checks of a path below them throw `IOException` when the system cannot tell now what lies there (an
/// I/O error, no permission, too few handles...): that says nothing about the path, neither that it is there nor that
/// it is not.
[[nodiscard]] bool ExistsFile(const std::string& path);
[[nodiscard]] bool ExistsDirectory(const std::string& path);
[[nodiscard]] bool IsDirectoryEmpty(const std::string& path);
/// 0 for a URL.
[[nodiscard]] std::int64_t FileSize(const std::string& path);
/// Whether two zero bytes in a row lie within the first 512.
[[nodiscard]] bool IsBinary(const std::string& path);
/// The full paths of the files directly in a folder, sorted. Nothing when it cannot be listed whole now, as when one
/// of its files cannot be looked at, which is said once until a listing is whole again.
[[nodiscard]] std::optional<std::vector<std::string>> GetFilesInDirectory(const std::string& path);

/// A finished request for a URL.
struct Downloaded {
    /// Empty on success.
    std::string error;
    std::string body;
};

/// Reads http, https and file URLs, and gives up after 30 seconds.
[[nodiscard]] Downloaded Download(const std::string& url);
[[nodiscard]] bool OpenPath(const std::string& url);
[[nodiscard]] Bytes ReadBytes(const std::string& url);
/// Without zero-width spaces at its ends.
[[nodiscard]] std::string ReadText(const std::string& url);

[[nodiscard]] Bytes ReadAllBytes(const std::string& path);
/// UTF-8, unless a byte-order mark says UTF-16.
[[nodiscard]] std::string ReadAllText(const std::string& path);

/// These create missing folders.
void CreateFile(const std::string& path, bool overwrite = false);
void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteAllText(const std::string& path, std::string_view text);
/// False when the target exists and may not be overwritten.
bool CopyFile(const std::string& from, const std::string& to, bool overwrite = false);
void CreateDirectory(const std::string& path);

/// False when there is nothing to delete. Like the writes, they refuse to act in a locked folder that has gone
/// (`Support::RequireHeldFolderInPlace`), and act in one through its handle.
bool DeleteFile(const std::string& path);
bool DeleteDirectory(const std::string& path);

/// What became of a write or removal handed on, as the frame's thread hears it.
using Handed = std::function<void(const Host::SaveOutcome& outcome)>;

/// Hands the write of a local file on to the runtime's writer, which replaces the file whole, with the folders that
/// it needs; `handed` hears on the frame's thread what became of it, and without it a failure is a warning. A file that
/// may not be written throws at once, as `WriteAllText` throws. Without a
/// runtime, or off the frame's thread, writes at once as `WriteAllText` does, throws what that throws and tells
/// `handed` before it returns.
void HandOnWrite(const std::string& path, std::string bytes, Handed handed = nullptr);
/// The same for the removal of a file, as `DeleteFile` removes it: one that is not there is no failure.
void HandOnRemoval(const std::string& path, Handed handed = nullptr);
/// Whether the runtime's writer holds a write or removal of a file directly in the folder.
[[nodiscard]] bool HoldsAnyIn(const std::string& folder);
/// One read of a local file as `Support::TryReadFile` reads it, which finds what a write or removal handed on leaves.
[[nodiscard]] Support::FileRead TryReadFile(const std::string& path, std::uintmax_t largest);
/// The same as `Support::ReadFile`: nothing when there is no such file, and `IOException` for damage and failures.
[[nodiscard]] std::optional<std::string> ReadFile(const std::string& path, std::uintmax_t largest);

} // namespace Orvane::IO::FileUtils
