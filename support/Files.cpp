#include "support/Files.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

namespace Support {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUnfinishedPrefix = ".writing-";
/// What `mkostemp` replaces with as many letters or digits.
constexpr std::string_view kUniqueSuffix = "XXXXXX";
/// How long a write may take, in another copy of the program, before its temporary file counts as left over.
constexpr auto kUnfinishedWriteAge = std::chrono::minutes(1);

/// One of the letters and digits that `mkostemp` puts in place of the suffix, in any locale.
bool IsUniqueCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

[[noreturn]] void ThrowLastError(std::string_view action, const std::filesystem::path& path) {
    const std::string reason = std::generic_category().message(errno);
    throw IOException("Cannot " + std::string(action) + " " + path.string() + ": " + reason);
}

bool WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            return false;
        }
        bytes.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return true;
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

/// Makes the folder's entries, the names created or renamed in it, last through a power cut. False with `errno` set
/// when it cannot. A file system that keeps no such state to sync refuses with `EINVAL`, and has nothing to lose.
bool SyncFolder(const fs::path& folder) {
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return false;
    }
    const bool synced = fsync(handle) == 0 || errno == EINVAL;
    const int error = errno;
    close(handle);
    errno = error;
    return synced;
}

/// The folders that a write made and whose names it could not sync in the folder above. A retried write finds them
/// there, so the next write that uses one syncs its name before it counts as done.
class UnsyncedFolders {
public:
    void Add(const fs::path& folder) {
        const std::scoped_lock lock(m_mutex);
        m_folders.insert(folder.lexically_normal());
    }

    /// Syncs the names of those that hold `folder` or are it. False with `errno` set when one cannot be synced.
    bool SyncThoseHolding(const fs::path& folder) {
        const fs::path normal = folder.lexically_normal();
        const std::scoped_lock lock(m_mutex);
        for (auto next = m_folders.begin(); next != m_folders.end();) {
            if (!Holds(*next, normal)) {
                ++next;
            } else if (SyncFolder(FolderOf(*next))) {
                next = m_folders.erase(next);
            } else {
                return false;
            }
        }
        return true;
    }

private:
    static bool Holds(const fs::path& outer, const fs::path& inner) {
        return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
    }

    std::mutex m_mutex;
    std::set<fs::path> m_folders;
};

UnsyncedFolders& Unsynced() {
    static UnsyncedFolders folders;
    return folders;
}

/// Creates the missing folders from the top down, each as the owner's alone: the umask only ever removes rights,
/// so it leaves 0700 as it is or makes it stricter. A new folder's name is synced in the folder above it, so that
/// the first file written in it lasts as well, by this write or, when that sync fails, the next one that uses it.
/// False with `errno` set when one cannot be made or synced.
bool MakeMissingFolders(fs::path folder) {
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    const fs::path wanted = folder;
    std::vector<fs::path> missing;
    struct stat status{};
    for (; !folder.empty() && stat(folder.c_str(), &status) != 0; folder = folder.parent_path()) {
        if (errno != ENOENT) {
            return false;
        }
        missing.push_back(folder);
    }
    if (!folder.empty() && !S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    for (auto next = missing.rbegin(); next != missing.rend(); ++next) {
        if (mkdir(next->c_str(), S_IRWXU) != 0) {
            if (errno != EEXIST) {
                return false;
            }
        } else if (!SyncFolder(FolderOf(*next))) {
            const int error = errno;
            Unsynced().Add(*next);
            errno = error;
            return false;
        }
    }
    return Unsynced().SyncThoseHolding(wanted);
}

/// A folder that a `FolderLock` of this process holds, as it was when the lock was taken.
struct HeldFolder {
    int handle;
    /// Absolute and normal, without a separator at its end, to match the paths below it.
    fs::path path;
    /// Absolute, with its links and ".." steps as they were given, for the system to follow: a link followed by ".."
    /// leads elsewhere than the normal path does.
    fs::path given;
    dev_t device;
    ino_t inode;
    std::string whenGone;
    bool told = false;
};

struct HeldFolders {
    std::mutex mutex;
    std::vector<HeldFolder> folders;
};

/// Never destroyed, as a lock may still be let go of while the program ends.
HeldFolders& Held() {
    static auto* const held = new HeldFolders;
    return *held;
}

fs::path NormalPath(const fs::path& path) {
    std::error_code unknown;
    fs::path normal = fs::absolute(path, unknown).lexically_normal();
    return normal.has_filename() || !normal.has_relative_path() ? normal : normal.parent_path();
}

bool LiesWithin(const fs::path& path, const fs::path& folder) {
    return std::ranges::mismatch(folder, path).in1 == folder.end();
}

/// The held folder that the path lies below and whose path no longer names it, if there is one. The mutex is held.
HeldFolder* GoneFolderAbove(HeldFolders& held, const fs::path& path) {
    if (held.folders.empty()) {
        return nullptr;
    }
    const fs::path normal = NormalPath(path);
    for (HeldFolder& folder : held.folders) {
        if (!LiesWithin(normal, folder.path)) {
            continue;
        }
        // Its path may now name another folder, such as one that a second game has made and holds.
        struct stat status{};
        if (stat(folder.given.c_str(), &status) != 0 || status.st_dev != folder.device ||
            status.st_ino != folder.inode) {
            return &folder;
        }
        folder.told = false;
    }
    return nullptr;
}

} // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::uintmax_t largest) {
    const auto refuseLarger = [&](std::uintmax_t size) {
        if (size > largest) {
            throw IOException("Cannot read " + path.string() + ": it holds " + std::to_string(size) +
                              " bytes, more than the " + std::to_string(largest) + " that it can hold");
        }
    };
    // Its kind is looked at before it is opened, since opening a FIFO or a device can wait for good or act on it.
    struct stat status{};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        ThrowLastError("read", path);
    }
    if (!S_ISREG(status.st_mode)) {
        throw IOException("Cannot read " + path.string() + ": it is not a regular file");
    }
    refuseLarger(status.st_size);
    // Without waiting, should another kind of file have taken its name in between; that one is then refused too.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        ThrowLastError("read", path);
    }
    const ScopeExit closer([file] { close(file); });
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        throw IOException("Cannot read " + path.string() + ": it is not a regular file");
    }
    refuseLarger(status.st_size);
    std::string bytes;
    std::array<char, 16384> buffer;
    while (const ssize_t count = read(file, buffer.data(), buffer.size())) {
        if (count < 0 && errno != EINTR) {
            ThrowLastError("read", path);
        }
        bytes.append(buffer.data(), std::max<ssize_t>(count, 0));
        // It may grow while it is read.
        refuseLarger(bytes.size());
    }
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    RequireHeldFolderInPlace(path);
    // A folder made for the file whose name could not be synced may still take the file with it in a power cut.
    if (!MakeMissingFolders(path.parent_path())) {
        ThrowLastError("write", path);
    }

    std::string temporary = (path.parent_path() / kUnfinishedPrefix).string() + std::string(kUniqueSuffix);
    const int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) {
        ThrowLastError("write", path);
    }
    bool renamed = false;
    const ScopeExit cleanUp([&] {
        close(file);
        if (!renamed) {
            unlink(temporary.c_str());
        }
    });
    if (!WriteAll(file, bytes) || fsync(file) != 0) {
        ThrowLastError("write", path);
    }
    renamed = rename(temporary.c_str(), path.c_str()) == 0;
    // Until the folder is synced too, a power cut may still bring back the old file, or none.
    if (!renamed || !SyncFolder(FolderOf(path))) {
        ThrowLastError("write", path);
    }
}

void CreateOwnFolders(const std::filesystem::path& folder) {
    RequireHeldFolderInPlace(folder);
    if (!MakeMissingFolders(folder)) {
        ThrowLastError("create the folder", folder);
    }
}

bool IsUnfinishedWrite(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (name.size() != kUnfinishedPrefix.size() + kUniqueSuffix.size() || !name.starts_with(kUnfinishedPrefix)) {
        return false;
    }
    return std::ranges::all_of(std::string_view(name).substr(kUnfinishedPrefix.size()), IsUniqueCharacter);
}

void RemoveUnfinishedWrites(const std::filesystem::path& folder) {
    {
        HeldFolders& held = Held();
        const std::scoped_lock guard(held.mutex);
        if (GoneFolderAbove(held, folder) != nullptr) {
            return;
        }
    }
    const auto before = fs::file_time_type::clock::now() - kUnfinishedWriteAge;
    std::vector<fs::path> leftovers;
    std::error_code error;
    for (fs::directory_iterator next(folder, error), end; !error && next != end; next.increment(error)) {
        const fs::directory_entry& entry = *next;
        std::error_code unreadable;
        if (IsUnfinishedWrite(entry.path()) && entry.is_regular_file(unreadable) && !entry.is_symlink(unreadable) &&
            entry.last_write_time(unreadable) < before && !unreadable) {
            leftovers.push_back(entry.path());
        }
    }
    for (const fs::path& leftover : leftovers) {
        fs::remove(leftover, error);
    }
}

std::optional<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder, std::string whenGone) {
    CreateOwnFolders(folder);
    // The folder itself rather than a file in it, which anybody could remove or replace while the lock is held.
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        ThrowLastError("lock", folder);
    }
    FolderLock lock(handle);
    if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return std::nullopt;
        }
        ThrowLastError("lock", folder);
    }
    struct stat status{};
    if (fstat(handle, &status) != 0) {
        ThrowLastError("lock", folder);
    }
    const fs::path path = NormalPath(folder);
    if (whenGone.empty()) {
        whenGone = "The folder " + path.string() + " has been moved or removed, so nothing more is written to it";
    }
    HeldFolders& held = Held();
    const std::scoped_lock guard(held.mutex);
    std::error_code unknown;
    held.folders.push_back(
        {handle, path, fs::absolute(folder, unknown), status.st_dev, status.st_ino, std::move(whenGone)});
    return lock;
}

FolderLock& FolderLock::operator=(FolderLock other) noexcept {
    std::swap(m_handle, other.m_handle);
    return *this;
}

FolderLock::~FolderLock() {
    if (m_handle < 0) {
        return;
    }
    {
        HeldFolders& held = Held();
        const std::scoped_lock guard(held.mutex);
        std::erase_if(held.folders, [this](const HeldFolder& folder) { return folder.handle == m_handle; });
    }
    close(m_handle);
}

void RequireHeldFolderInPlace(const std::filesystem::path& path) {
    HeldFolders& held = Held();
    const std::scoped_lock guard(held.mutex);
    if (HeldFolder* gone = GoneFolderAbove(held, path)) {
        if (std::exchange(gone->told, true)) {
            throw RepeatedIOException(gone->whenGone);
        }
        throw FolderGoneException(gone->whenGone);
    }
}

bool StaysInsideFolder(std::string_view relativePath) {
    const std::string path = ReplaceAll(relativePath, "\\", "/");
    return !path.starts_with('/') && !Contains(path, '\0') && !Contains(Split(path, '/'), "..");
}

} // namespace Support
