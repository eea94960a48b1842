#include "support/Files.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <new>
#include <system_error>
#include <tuple>
#include <vector>

namespace Support {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUnfinishedPrefix = ".writing-";
/// What stands for the letters or digits that end such a name, as many as `mkostemp` puts there.
constexpr std::string_view kUniqueSuffix = "XXXXXX";
/// How long a write may take, in another copy of the program, before its temporary file counts as left over.
constexpr auto kUnfinishedWriteAge = std::chrono::minutes(1);

/// One of the letters and digits that end such a name, in any locale.
bool IsUniqueCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

[[noreturn]] void ThrowLastError(std::string_view action, const std::filesystem::path& path) {
    const int error = errno;
    throw IOException(
        "Cannot " + std::string(action) + " " + path.string() + ": " + std::generic_category().message(error), error);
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

/// A handle that is closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int handle) : m_handle(handle) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_handle >= 0) {
            const int error = errno;
            close(m_handle);
            errno = error;
        }
    }

    [[nodiscard]] int Get() const { return m_handle; }
    [[nodiscard]] bool IsOpen() const { return m_handle >= 0; }
    [[nodiscard]] int Release() { return std::exchange(m_handle, -1); }

private:
    int m_handle;
};

} // namespace

/// The handles that a `FolderLock` holds: the folder's, and the file's that is locked where the folder cannot be.
struct HeldFolderHandles {
    int folder = -1;
    int lockFile = -1;

    HeldFolderHandles() = default;
    HeldFolderHandles(const HeldFolderHandles&) = delete;
    HeldFolderHandles& operator=(const HeldFolderHandles&) = delete;
    ~HeldFolderHandles() {
        for (const int handle : {lockFile, folder}) {
            if (handle >= 0) {
                close(handle);
            }
        }
    }
};

namespace {

/// A folder that a `FolderLock` of this process holds, as it was when the lock was taken.
struct HeldFolder {
    std::shared_ptr<const HeldFolderHandles> handles;
    /// Absolute and normal, without a separator at its end, to match the paths below it.
    fs::path path;
    /// Absolute, with its links and ".." steps as they were given, for the system to follow: a link followed by ".."
    /// leads elsewhere than the normal path does.
    fs::path given;
    dev_t device;
    ino_t inode;
    std::string whenGone;
    bool told = false;
    /// Whether a look that could not tell whether it is in its place has been said since it was last found there.
    bool unknownTold = false;
};

/// Every thread's writes consult it, and a lock may be taken or let go of on any thread.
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

/// Whether a held folder is still at its path: its path may now name another folder, such as one that a second game
/// has made and holds. Nothing, with `errno` set, when the system cannot tell now: that says nothing about the folder.
std::optional<bool> IsInPlace(const HeldFolder& folder) {
    struct stat status{};
    if (stat(folder.given.c_str(), &status) != 0) {
        if (Classify(errno) == CallError::Failed) {
            return std::nullopt;
        }
        return false;
    }
    return status.st_dev == folder.device && status.st_ino == folder.inode;
}

/// Where a path leads, for the system's calls that take a folder's handle and a path relative to it. Below a held
/// folder, that folder's handle and the path below it, so that nothing checked at the folder's path is then done at a
/// path that may name another folder by then. Elsewhere, the path as it is, relative to the working folder.
class Place {
public:
    /// Throws `FolderGoneException`, then `RepeatedIOException`, when the path lies below a held folder that has gone
    /// from its path.
    /// Throws `IOException` with the system's error when it cannot tell now whether the folder is in its place: nothing
    /// that depends on it is done this time.
    static Place Of(const fs::path& path) {
        Found found = Find(path);
        if (found.unknown) {
            const std::string line = "Cannot tell whether the folder " + found.unknown->path.string() +
                                     " is in its place: " + std::generic_category().message(found.unknown->error);
            if (found.told) {
                throw RepeatedFolderUnknownException(line, found.unknown->error);
            }
            throw IOException(line, found.unknown->error);
        }
        if (found.gone) {
            if (found.told) {
                throw RepeatedIOException(*found.gone);
            }
            throw FolderGoneException(*found.gone);
        }
        return {std::move(found.handles), std::move(found.at)};
    }

    /// Nothing, and nothing said, when the path lies below a held folder that has gone, or that the system cannot
    /// tell is in its place now (with `errno` set).
    static std::optional<Place> OfInPlace(const fs::path& path) {
        Found found = Find(path, false);
        if (found.unknown) {
            errno = found.unknown->error;
        }
        return found.gone || found.unknown ? std::nullopt
                                           : std::optional<Place>(Place(std::move(found.handles), std::move(found.at)));
    }

    /// The handle that the path is relative to.
    [[nodiscard]] int Folder() const { return m_handles ? m_handles->folder : AT_FDCWD; }
    [[nodiscard]] const char* Path() const { return m_path.c_str(); }
    [[nodiscard]] const fs::path& Relative() const { return m_path; }
    [[nodiscard]] bool IsHeld() const { return m_handles != nullptr; }
    [[nodiscard]] std::weak_ptr<const HeldFolderHandles> Handles() const { return m_handles; }

    [[nodiscard]] Place Parent() const {
        return {m_handles, m_path.has_parent_path() ? m_path.parent_path() : fs::path(".")};
    }

    [[nodiscard]] Place At(fs::path path) const { return {m_handles, std::move(path)}; }

private:
    Place(std::shared_ptr<const HeldFolderHandles> handles, fs::path path)
        : m_handles(std::move(handles)), m_path(std::move(path)) {}

    /// The held folder that a path lies below when the system cannot tell now whether it is in its place, and why.
    struct Unknown {
        fs::path path;
        int error = 0;
    };
    /// Where a path leads, or why it leads nowhere.
    struct Found {
        /// The place's handles and path: the held folder's and the path below it, or none and the path as given.
        std::shared_ptr<const HeldFolderHandles> handles;
        fs::path at;
        /// What is said of the held folder that the path lies below, once it has gone.
        std::optional<std::string> gone;
        /// Whether that, or that the folder cannot be told in its place, has been said already.
        bool told = false;
        std::optional<Unknown> unknown;
    };

    /// The innermost held folder that the path lies below, should one lie in another; null when none. The mutex is
    /// held.
    static HeldFolder* Holding(HeldFolders& held, const fs::path& normal) {
        HeldFolder* holding = nullptr;
        for (HeldFolder& folder : held.folders) {
            if (LiesWithin(normal, folder.path) &&
                (holding == nullptr || folder.path.native().size() > holding->path.native().size())) {
                holding = &folder;
            }
        }
        return holding;
    }

    /// The place, or the held folder that the path lies below and that has gone. The folder is looked at without the
    /// mutex, which every thread's writes take, so that a disk that stalls holds back only the call that waits for it.
    /// `telling` marks the folder's going as told.
    static Found Find(const fs::path& path, bool telling = true) {
        HeldFolders& held = Held();
        std::optional<HeldFolder> holding;
        // A relative path asks the system for the working folder.
        const fs::path normal = NormalPath(path);
        {
            const std::scoped_lock guard(held.mutex);
            if (const HeldFolder* found = Holding(held, normal)) {
                holding = *found;
            }
        }
        if (!holding) {
            return {.at = path};
        }
        const std::optional<bool> inPlace = IsInPlace(*holding);
        const int error = errno;
        const std::scoped_lock guard(held.mutex);
        // The lock that held it may have been let go of meanwhile: the path then lies below no held folder.
        HeldFolder* still = Holding(held, normal);
        if (still == nullptr || still->handles != holding->handles) {
            return {.at = path};
        }
        if (!inPlace) {
            return {.at = path,
                    .told = telling ? std::exchange(still->unknownTold, true) : still->unknownTold,
                    .unknown = Unknown{holding->path, error}};
        }
        if (!*inPlace) {
            return {
                .at = path, .gone = still->whenGone, .told = telling ? std::exchange(still->told, true) : still->told};
        }
        still->told = false;
        still->unknownTold = false;
        const fs::path below = normal.lexically_relative(still->path);
        return {.handles = still->handles, .at = below.empty() ? fs::path(".") : below};
    }

    std::shared_ptr<const HeldFolderHandles> m_handles;
    fs::path m_path;
};

/// What a call that failed below a held folder failed of: the folder's going, when it has gone since it was checked,
/// and otherwise what the system said.
[[noreturn]] void ThrowFailure(std::string_view action, const fs::path& path, const Place& place) {
    const int error = errno;
    if (place.IsHeld()) {
        RequireHeldFolderInPlace(path);
    }
    errno = error;
    ThrowLastError(action, path);
}

/// Makes the folder's entries, the names created or renamed in it, last through a power cut. False with `errno` set
/// when it cannot. A file system that keeps no such state to sync refuses with `EINVAL`, and has nothing to lose.
bool SyncFolder(int folder) {
    return fsync(folder) == 0 || errno == EINVAL;
}

bool SyncFolder(const Place& folder) {
    const Descriptor handle(openat(folder.Folder(), folder.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return handle.IsOpen() && SyncFolder(handle.Get());
}

/// The folders that a write made and whose names it could not sync in the folder above. A retried write finds them
/// there, so the next write that uses one syncs its name before it counts as done.
class UnsyncedFolders {
public:
    void Add(const Place& folder) {
        const std::scoped_lock lock(m_mutex);
        m_folders.push_back({folder.Handles(), folder.Relative().lexically_normal()});
    }

    /// Syncs the names of those that hold `folder` or are it. False with `errno` set when one cannot be synced.
    bool SyncThoseHolding(const Place& folder) {
        const fs::path normal = folder.Relative().lexically_normal();
        const std::scoped_lock lock(m_mutex);
        for (auto next = m_folders.begin(); next != m_folders.end();) {
            if (IsOfLockLetGo(next->handles)) {
                // Below a folder that is no longer held, which nothing writes in through its handle any more.
                next = m_folders.erase(next);
            } else if (!SameFolder(next->handles, folder) || !Holds(next->path, normal)) {
                ++next;
            } else if (SyncFolder(folder.At(next->path).Parent())) {
                next = m_folders.erase(next);
            } else {
                return false;
            }
        }
        return true;
    }

private:
    struct Unsynced {
        std::weak_ptr<const HeldFolderHandles> handles;
        fs::path path;
    };

    static bool IsOfLockLetGo(const std::weak_ptr<const HeldFolderHandles>& handles) {
        return IsOfHeldFolder(handles) && handles.expired();
    }

    /// Whether it was taken from a place below a held folder, rather than from one elsewhere, which has none.
    static bool IsOfHeldFolder(const std::weak_ptr<const HeldFolderHandles>& handles) {
        const std::weak_ptr<const HeldFolderHandles> none;
        return handles.owner_before(none) || none.owner_before(handles);
    }

    static bool SameFolder(const std::weak_ptr<const HeldFolderHandles>& handles, const Place& folder) {
        const std::weak_ptr<const HeldFolderHandles> other = folder.Handles();
        return !handles.owner_before(other) && !other.owner_before(handles);
    }

    static bool Holds(const fs::path& outer, const fs::path& inner) {
        return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
    }

    std::mutex m_mutex;
    std::vector<Unsynced> m_folders;
};

UnsyncedFolders& Unsynced() {
    static UnsyncedFolders folders;
    return folders;
}

/// Creates the missing folders from the top down, each as the owner's alone: the umask only ever removes rights,
/// so it leaves 0700 as it is or makes it stricter. A new folder's name is synced in the folder above it, so that
/// the first file written in it lasts as well, by this write or, when that sync fails, the next one that uses it.
/// False with `errno` set when one cannot be made or synced.
bool MakeMissingFolders(const Place& wanted) {
    fs::path path = wanted.Relative();
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    fs::path folder;
    for (const fs::path& step : path) {
        folder /= step;
        struct stat status{};
        if (fstatat(wanted.Folder(), folder.c_str(), &status, 0) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
            continue;
        }
        if (Classify(errno) != CallError::Absent) {
            return false;
        }
        if (mkdirat(wanted.Folder(), folder.c_str(), S_IRWXU) != 0) {
            if (errno != EEXIST) {
                return false;
            }
        } else if (!SyncFolder(wanted.At(folder).Parent())) {
            const int error = errno;
            Unsynced().Add(wanted.At(folder));
            errno = error;
            return false;
        }
    }
    return Unsynced().SyncThoseHolding(wanted.At(path));
}

/// Creates a file only the owner can read under a name that `IsUnfinishedWrite` knows, as `mkostemp` does, in the
/// folder of the handle. The handle, or -1 with `errno` set.
int CreateUnfinishedWrite(int folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::array<unsigned char, kUniqueSuffix.size()> random{};
        if (getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
            return -1;
        }
        constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        name = kUnfinishedPrefix;
        for (const unsigned char byte : random) {
            name += kCharacters[byte % kCharacters.size()];
        }
        const int file =
            openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (file >= 0 || errno != EEXIST) {
            return file;
        }
    }
    return -1;
}

/// Removes what lies in a folder and then the folder itself, following no link. False with `errno` set when something
/// cannot be removed.
bool RemoveTree(int folder, const char* name) {
    if (unlinkat(folder, name, 0) == 0) {
        return true;
    }
    if (errno != EISDIR && errno != EPERM) {
        return false;
    }
    const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) {
        return false;
    }
    DIR* const entries = fdopendir(inner);
    if (entries == nullptr) {
        close(inner);
        return false;
    }
    bool removed = true;
    int error = 0;
    while (const dirent* entry = readdir(entries)) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != ".." && !RemoveTree(inner, entry->d_name)) {
            removed = false;
            error = errno;
        }
    }
    closedir(entries);
    if (!removed) {
        errno = error;
        return false;
    }
    return unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

} // namespace

CallError Classify(int error, bool folderIsOurs) {
    if (error == ENOENT || (error == ENOTDIR && folderIsOurs)) {
        return CallError::Absent;
    }
    return error == ELOOP ? CallError::Loop : CallError::Failed;
}

NameState LookAtName(const std::filesystem::path& path) {
    struct stat status{};
    if (lstat(path.c_str(), &status) == 0) {
        return NameState::Taken;
    }
    return Classify(errno) == CallError::Failed ? NameState::Unknown : NameState::Free;
}

namespace {

/// What a read found that says something about what lies at the path.
FileRead Damaged(const fs::path& path, const std::string& why) {
    return {.outcome = FileRead::Outcome::Damaged, .reason = "Cannot read " + path.string() + ": " + why};
}

/// A read that the system could not make now, which says nothing about the file.
FileRead FailedWith(const fs::path& path, int error, const std::string& why) {
    return {
        .outcome = FileRead::Outcome::Failed, .reason = "Cannot read " + path.string() + ": " + why, .error = error};
}

/// A failure of the call that has just set `errno`.
FileRead Failed(const fs::path& path) {
    const int error = errno;
    return FailedWith(path, error, std::generic_category().message(error));
}

/// No memory for the file's bytes, which says nothing about the file.
FileRead OutOfMemory(const fs::path& path) {
    return FailedWith(path, ENOMEM, std::generic_category().message(ENOMEM));
}

/// What a look at the path or an open of it that has just failed says: nothing there, a loop of links, which names no
/// file and finds the same loop at every read, or a failure.
FileRead NotFound(const fs::path& path) {
    switch (Classify(errno)) {
    case CallError::Absent: return FileRead{};
    case CallError::Loop: return Damaged(path, "it is not a regular file");
    case CallError::Failed: break;
    }
    return Failed(path);
}

FileRead Larger(const fs::path& path, std::uintmax_t size, std::uintmax_t largest) {
    return Damaged(path, "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(largest) +
                             " that it can hold");
}

/// Why what the status tells refuses the read: no regular file, or more than the reader takes. Nothing when it can
/// be read.
std::optional<FileRead> Refused(const fs::path& path, const struct stat& status, std::uintmax_t largest) {
    if (!S_ISREG(status.st_mode)) {
        return Damaged(path, "it is not a regular file");
    }
    if (std::cmp_greater(status.st_size, largest)) {
        return Larger(path, status.st_size, largest);
    }
    return std::nullopt;
}

/// What a whole read holds, of the size that the system gives for the file, and one byte more, so that a file that has
/// grown since is seen to. It is one allocation of that size, whose failure, as any failure of the system, says nothing
/// about the file.
struct ReadBuffer {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t held = 0;

    /// Makes room for `wanted` bytes and one more, keeping those held; false when there is no memory for them.
    bool Take(std::size_t wanted) {
        std::unique_ptr<char[]> larger(new (std::nothrow) char[wanted + 1]);
        if (larger == nullptr) {
            return false;
        }
        std::copy_n(bytes.get(), held, larger.get());
        bytes = std::move(larger);
        size = wanted;
        return true;
    }
    [[nodiscard]] bool Overflows() const { return held > size; }
};

/// Reads the rest of a file that grows while it is read, after what the buffer holds, as it comes, up to what a read
/// may take.
FileRead ReadAsItGrows(const fs::path& path, int file, ReadBuffer& buffer, std::uintmax_t largest) {
    FileRead read{.outcome = FileRead::Outcome::Bytes};
    try {
        read.bytes.assign(buffer.bytes.get(), buffer.held);
        buffer.bytes.reset();
        std::array<char, 16384> more;
        while (const ssize_t next = ::read(file, more.data(), more.size())) {
            if (next < 0 && errno != EINTR) {
                return Failed(path);
            }
            read.bytes.append(more.data(), std::max<ssize_t>(next, 0));
            if (read.bytes.size() > largest) {
                return Larger(path, read.bytes.size(), largest);
            }
        }
    } catch (const std::bad_alloc&) {
        return OutOfMemory(path);
    }
    return read.bytes.size() > largest ? Larger(path, read.bytes.size(), largest) : read;
}

/// What an end that came before the size means: the file is that short only when the system now says so too, and
/// then the read is whole. Otherwise the read stopped short, which says nothing about the bytes after it: it goes on
/// once from where it stopped, the buffer taking the size that the system gives now should the file have grown, and is
/// a failure when it stops short again.
struct EarlyEnd {
    bool whole = false;
    std::optional<FileRead> failure;
};

EarlyEnd AtAnEarlyEnd(const fs::path& path, int file, ReadBuffer& buffer, std::uintmax_t largest, bool& triedAgain) {
    struct stat now{};
    if (fstat(file, &now) != 0) {
        return {.failure = Failed(path)};
    }
    if (std::cmp_equal(now.st_size, buffer.held)) {
        return {.whole = true};
    }
    if (std::exchange(triedAgain, true)) {
        return {.failure = FailedWith(path, EIO,
                                      "its read stopped at " + std::to_string(buffer.held) + " of its " +
                                          std::to_string(now.st_size) + " bytes")};
    }
    if (std::cmp_less(now.st_size, buffer.held) || std::cmp_greater(now.st_size, largest) ||
        !std::cmp_greater(now.st_size, buffer.size)) {
        return {};
    }
    if (!buffer.Take(static_cast<std::size_t>(now.st_size))) {
        return {.failure = OutOfMemory(path)};
    }
    return {};
}

/// Reads an open regular file, of the size that the system gave for it, into the buffer.
FileRead ReadOpenFile(const fs::path& path, int file, ReadBuffer& buffer, std::uintmax_t largest) {
    bool triedAgain = false;
    for (;;) {
        const ssize_t count = ::read(file, buffer.bytes.get() + buffer.held, buffer.size + 1 - buffer.held);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(path);
        }
        buffer.held += static_cast<std::size_t>(count);
        if (buffer.Overflows()) {
            return ReadAsItGrows(path, file, buffer, largest);
        }
        if (count > 0) {
            continue;
        }
        if (buffer.held == buffer.size) {
            break;
        }
        const EarlyEnd end = AtAnEarlyEnd(path, file, buffer, largest, triedAgain);
        if (end.failure) {
            return *end.failure;
        }
        if (end.whole) {
            break;
        }
    }
    FileRead read{.outcome = FileRead::Outcome::Bytes};
    try {
        read.bytes.assign(buffer.bytes.get(), buffer.held);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(path);
    }
    return read;
}

} // namespace

FileRead TryReadFile(const std::filesystem::path& path, std::uintmax_t largest) {
    // Its kind is looked at before it is opened, since opening a FIFO or a device can wait for good or act on it.
    struct stat status{};
    if (stat(path.c_str(), &status) != 0) {
        return NotFound(path);
    }
    if (std::optional<FileRead> refused = Refused(path, status, largest)) {
        return *refused;
    }
    // Without waiting, should another kind of file have taken its name in between; that one is then refused too.
    // Another program may have removed it, or put a loop of links in its place, since it was looked at.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        return NotFound(path);
    }
    const ScopeExit closer([file] { close(file); });
    if (fstat(file, &status) != 0) {
        return Failed(path);
    }
    if (std::optional<FileRead> refused = Refused(path, status, largest)) {
        return *refused;
    }
    ReadBuffer buffer;
    if (!buffer.Take(static_cast<std::size_t>(status.st_size))) {
        return OutOfMemory(path);
    }
    return ReadOpenFile(path, file, buffer, largest);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::uintmax_t largest) {
    FileRead read = TryReadFile(path, largest);
    switch (read.outcome) {
    case FileRead::Outcome::Bytes: return std::move(read.bytes);
    case FileRead::Outcome::Missing: return std::nullopt;
    case FileRead::Outcome::Damaged:
    case FileRead::Outcome::Failed: break;
    }
    throw IOException(read.reason, read.error);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const Place place = Place::Of(path);
    const Place folderPlace = place.Parent();
    // A folder made for the file whose name could not be synced may still take the file with it in a power cut.
    if (!MakeMissingFolders(folderPlace)) {
        ThrowFailure("write", path, place);
    }
    const Descriptor folder(openat(folderPlace.Folder(), folderPlace.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) {
        ThrowFailure("write", path, place);
    }
    std::string temporary;
    const int file = CreateUnfinishedWrite(folder.Get(), temporary);
    if (file < 0) {
        ThrowFailure("write", path, place);
    }
    bool renamed = false;
    const ScopeExit cleanUp([&] {
        close(file);
        if (!renamed) {
            unlinkat(folder.Get(), temporary.c_str(), 0);
        }
    });
    if (!WriteAll(file, bytes) || fsync(file) != 0) {
        ThrowFailure("write", path, place);
    }
    renamed = renameat(folder.Get(), temporary.c_str(), folder.Get(), place.Relative().filename().c_str()) == 0;
    // Until the folder is synced too, a power cut may still bring back the old file, or none.
    if (!renamed || !SyncFolder(folder.Get())) {
        ThrowFailure("write", path, place);
    }
}

void CreateOwnFolders(const std::filesystem::path& folder) {
    const Place place = Place::Of(folder);
    if (!MakeMissingFolders(place)) {
        ThrowFailure("create the folder", folder, place);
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
    const std::optional<Place> place = Place::OfInPlace(folder);
    if (!place) {
        return;
    }
    const int handle = openat(place->Folder(), place->Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return;
    }
    DIR* const entries = fdopendir(handle);
    if (entries == nullptr) {
        close(handle);
        return;
    }
    const ScopeExit closer([entries] { closedir(entries); });
    const auto before = std::chrono::system_clock::now() - kUnfinishedWriteAge;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(entries)) {
        struct stat status{};
        if (IsUnfinishedWrite(entry->d_name) && fstatat(handle, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) &&
            std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) +
                    std::chrono::nanoseconds(status.st_mtim.tv_nsec) <
                before) {
            leftovers.emplace_back(entry->d_name);
        }
    }
    for (const std::string& leftover : leftovers) {
        unlinkat(handle, leftover.c_str(), 0);
    }
}

bool RemoveFile(const std::filesystem::path& path) {
    const Place place = Place::Of(path);
    if (unlinkat(place.Folder(), place.Path(), 0) == 0) {
        return true;
    }
    if (Classify(errno) == CallError::Absent) {
        return false;
    }
    ThrowFailure("remove", path, place);
}

bool RemoveFolder(const std::filesystem::path& folder) {
    const Place place = Place::Of(folder);
    const fs::path relative = place.Relative().has_filename() ? place.Relative() : place.Relative().parent_path();
    const Place above = place.At(relative).Parent();
    const Descriptor handle(openat(above.Folder(), above.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string name = relative.filename().string();
    if (handle.IsOpen() && (name == "." || name.empty())) {
        errno = EINVAL;
    } else if (handle.IsOpen() && RemoveTree(handle.Get(), name.c_str())) {
        return true;
    }
    if (Classify(errno) == CallError::Absent) {
        return false;
    }
    ThrowFailure("remove", folder, place);
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    const Place source = Place::Of(from);
    const Place target = Place::Of(to);
    if (renameat(source.Folder(), source.Path(), target.Folder(), target.Path()) != 0) {
        ThrowFailure("rename", from, source.IsHeld() ? source : target);
    }
}

int OpenFolder(const std::filesystem::path& folder) {
    const std::optional<Place> place = Place::OfInPlace(folder);
    if (!place) {
        errno = ENOENT;
        return -1;
    }
    return openat(place->Folder(), place->Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

namespace {

/// Whether a lock failed because the file system cannot take such a lock at all, rather than because of a holder.
bool IsUnsupported(int error) {
    return error == EBADF || error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

/// The name of the file locked where a folder cannot be.
constexpr const char* kLockFile = "game.lock";

/// Locks the file `game.lock` in the folder, opened for writing as a lock on NFS needs, and made if missing. The lock
/// is `flock`'s, or where that is refused too, a lock on its bytes that belongs to the handle, as `flock`'s does, so
/// that a second one in the same process is refused too. The handle, -1 when another holds it, or throws.
int LockFileIn(int folder, const fs::path& path) {
    // Somebody may replace the file between its opening and its lock; the lock counts once it is on the file that has
    // the name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int file = openat(folder, kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (file < 0) {
            ThrowLastError("lock", path / kLockFile);
        }
        Descriptor handle(file);
        struct stat status{};
        if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
            throw IOException("Cannot lock " + (path / kLockFile).string() + ": it is not a regular file");
        }
        int locked = flock(file, LOCK_EX | LOCK_NB);
        if (locked != 0 && IsUnsupported(errno)) {
            struct flock whole{.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = 0, .l_len = 0, .l_pid = 0};
            locked = fcntl(file, F_OFD_SETLK, &whole);
            if (locked != 0 && errno == EAGAIN) {
                errno = EWOULDBLOCK;
            }
        }
        if (locked != 0) {
            if (errno == EWOULDBLOCK || errno == EACCES) {
                return -1;
            }
            ThrowLastError("lock", path / kLockFile);
        }
        struct stat named{};
        if (fstatat(folder, kLockFile, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == status.st_dev &&
            named.st_ino == status.st_ino) {
            return handle.Release();
        }
    }
    throw IOException("Cannot lock " + (path / kLockFile).string() + ": it is replaced each time it is locked");
}

} // namespace

std::optional<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder, std::string whenGone) {
    CreateOwnFolders(folder);
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        ThrowLastError("lock", folder);
    }
    auto handles = std::make_shared<HeldFolderHandles>();
    handles->folder = handle;
    // The folder itself rather than a file in it, which anybody could remove or replace while the lock is held.
    if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return std::nullopt;
        }
        if (!IsUnsupported(errno)) {
            ThrowLastError("lock", folder);
        }
        handles->lockFile = LockFileIn(handle, folder);
        if (handles->lockFile < 0) {
            return std::nullopt;
        }
    }
    struct stat status{};
    if (fstat(handle, &status) != 0) {
        ThrowLastError("lock", folder);
    }
    const fs::path path = NormalPath(folder);
    if (whenGone.empty()) {
        whenGone = "The folder " + path.string() + " has been moved or removed, so nothing more is written to it";
    }
    std::error_code unknown;
    fs::path given = fs::absolute(folder, unknown);
    HeldFolders& held = Held();
    const std::scoped_lock guard(held.mutex);
    held.folders.push_back({handles, path, std::move(given), status.st_dev, status.st_ino, std::move(whenGone)});
    return FolderLock(std::move(handles));
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        FolderLock old(std::move(*this));
        m_handles = std::move(other.m_handles);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (!m_handles) {
        return;
    }
    HeldFolders& held = Held();
    const std::scoped_lock guard(held.mutex);
    std::erase_if(held.folders, [this](const HeldFolder& folder) { return folder.handles == m_handles; });
}

void RequireHeldFolderInPlace(const std::filesystem::path& path) {
    (void)Place::Of(path);
}

bool StaysInsideFolder(std::string_view relativePath) {
    const std::string path = ReplaceAll(relativePath, "\\", "/");
    return !path.starts_with('/') && !Contains(path, '\0') && !Contains(Split(path, '/'), "..");
}

} // namespace Support
