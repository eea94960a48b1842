#include "framework/backend/crash/NativeCrashCapture.h"

#include "support/Files.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace Orvane::Crash::Native {

namespace {

/// A text that is built without allocating. What does not fit is dropped.
template <std::size_t Capacity>
class FixedText {
public:
    FixedText& Add(std::string_view text) {
        m_size += text.copy(m_characters.data() + m_size, Capacity - m_size);
        m_characters[m_size] = '\0';
        return *this;
    }

    FixedText& AddNumber(std::uint64_t number, int base = 10) {
        std::array<char, 20> digits;
        return Add({digits.data(), std::to_chars(digits.begin(), digits.end(), number, base).ptr});
    }

    [[nodiscard]] std::string_view View() const { return {m_characters.data(), m_size}; }
    [[nodiscard]] const char* CString() const { return m_characters.data(); }

private:
    std::array<char, Capacity + 1> m_characters{};
    std::size_t m_size = 0;
};

using Path = FixedText<PATH_MAX>;

/// A folder as it was when its path was given, held by its handle, so that nothing is written in another that has
/// taken its place since, such as the data folder of a second game once the first one's has been moved or removed.
struct Folder {
    Path path;
    /// Opened through the handle of the data folder that holds it, so that it is that folder's own.
    int descriptor = -1;
    dev_t device = 0;
    ino_t inode = 0;

    void Set(std::string_view folder) {
        if (descriptor >= 0) {
            close(std::exchange(descriptor, -1));
        }
        path = Path().Add(folder);
        descriptor = folder.empty() ? -1 : Support::OpenFolder(std::string(folder));
        struct stat status{};
        const bool there = descriptor >= 0 && fstat(descriptor, &status) == 0;
        device = there ? status.st_dev : 0;
        inode = there ? status.st_ino : 0;
    }

    /// Whether its path still names it, as nothing is written once it has gone. Safe in a signal handler.
    [[nodiscard]] bool IsInPlace() const {
        struct stat status{};
        return descriptor >= 0 && stat(path.CString(), &status) == 0 && status.st_dev == device &&
               status.st_ino == inode;
    }
};

/// Writes a file in a folder by system calls alone, through the folder's handle. It appears whole or not at all, and
/// only its owner can read it.
class RawFile {
public:
    RawFile(const Folder& folder, const Path& name)
        : m_folder(folder.descriptor), m_name(name), m_temporaryName(Path(name).Add(".tmp")) {
        m_descriptor =
            openat(m_folder, m_temporaryName.CString(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    RawFile(const RawFile&) = delete;

    ~RawFile() {
        if (m_descriptor >= 0) {
            fsync(m_descriptor);
            close(m_descriptor);
            renameat(m_folder, m_temporaryName.CString(), m_folder, m_name.CString());
            fsync(m_folder);
        }
    }

    [[nodiscard]] int Descriptor() const { return m_descriptor; }

    void Write(std::string_view text) const {
        while (!text.empty()) {
            const ssize_t written = write(m_descriptor, text.data(), text.size());
            if (written > 0) {
                text.remove_prefix(static_cast<std::size_t>(written));
            } else if (written == 0 || errno != EINTR) {
                return;
            }
        }
    }

private:
    int m_folder;
    const Path& m_name;
    Path m_temporaryName;
    int m_descriptor;
};

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr int kMaxFrames = 128;
/// Unwinding a wrecked stack can hang, and a crash must still end the process.
constexpr unsigned kSecondsToDump = 10;

constinit struct {
    Folder folder;
    FixedText<NAME_MAX> dumpSuffix, logSuffix;
    DumpCallback callback = nullptr;
    bool isEnabled = false;
    std::array<struct sigaction, kFatalSignals.size()> previousActions{};
    std::atomic_flag isDumping;
    /// The handler's own stack, since the crash may be an overflow of the main thread's.
    std::array<std::byte, 256 * 1024> stack{};
} capture;

constinit struct {
    std::array<FixedText<kBreadcrumbLength>, 256> ring;
    std::atomic<std::size_t> logged = 0;
    Folder folder;
    Path file;
} breadcrumbs;

constinit std::size_t breadcrumbsKept = kDefaultBreadcrumbCount;

void RestoreSignalActions() {
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        sigaction(kFatalSignals[i], &capture.previousActions[i], nullptr);
    }
}

void WriteCrashFiles(int signal, const siginfo_t& info) {
    FixedText<128> summary;
    summary.Add("Fatal signal ").AddNumber(signal).Add(" in process ").AddNumber(getpid());
    if (info.si_code > 0) {
        summary.Add(" at address 0x").AddNumber(reinterpret_cast<std::uintptr_t>(info.si_addr), 16);
    }
    summary.Add("\n");

    const Path stem = Path().AddNumber(std::time(nullptr));
    const Path logName = Path(stem).Add(capture.logSuffix.View());
    const Path dumpName = Path(stem).Add(capture.dumpSuffix.View());
    RawFile(capture.folder, logName).Write(summary.View());
    {
        std::array<void*, kMaxFrames> frames;
        const RawFile dump(capture.folder, dumpName);
        dump.Write(summary.View());
        backtrace_symbols_fd(frames.data(), backtrace(frames.data(), kMaxFrames), dump.Descriptor());
    }
    if (capture.callback != nullptr) {
        capture.callback(Path(capture.folder.path).Add(dumpName.View()).CString());
    }
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    if (capture.isDumping.test_and_set()) {
        // Another thread has crashed first, and ends the process once it has written its files.
        sleep(kSecondsToDump);
    } else if (capture.folder.IsInPlace()) {
        // The alarm must end the process, even where the program answers SIGALRM with its orderly ending.
        struct sigaction ending{};
        ending.sa_handler = SIG_DFL;
        sigaction(SIGALRM, &ending, nullptr);
        alarm(kSecondsToDump);
        WriteCrashFiles(signal, *info);
        alarm(0);
    }
    RestoreSignalActions();
    // A faulting instruction runs again by itself, which keeps the fault's details for the next handler.
    if (info->si_code <= 0 || signal == SIGTRAP) {
        raise(signal);
    }
}

void ProvideSignalStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        const stack_t own{.ss_sp = capture.stack.data(), .ss_flags = 0, .ss_size = capture.stack.size()};
        sigaltstack(&own, nullptr);
    }
}

} // namespace

void QZHostCrashReporter_Create(const std::string& folder, const std::string& version, const std::string& separator,
                                const std::string& dumpExtension, const std::string& logExtension,
                                DumpCallback callback) {
    capture.folder.Set(folder);
    capture.dumpSuffix = FixedText<NAME_MAX>().Add(separator + version + dumpExtension);
    capture.logSuffix = FixedText<NAME_MAX>().Add(separator + version + logExtension);
    capture.callback = callback;
    // Its first call loads the unwinder, which a signal handler could not do.
    void* frame = nullptr;
    backtrace(&frame, 1);
}

void QZHostCrashReporter_Enable() {
    if (std::exchange(capture.isEnabled, true)) {
        return;
    }
    ProvideSignalStack();
    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int signal : kFatalSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        sigaction(kFatalSignals[i], &action, &capture.previousActions[i]);
    }
}

void QZHostCrashReporter_Disable() {
    if (std::exchange(capture.isEnabled, false)) {
        RestoreSignalActions();
    }
}

void QZHostCrashReporter_ForceCrash() {
    std::abort();
}

void QZHostBreadcrumbManager_SetDumpFilePath(const std::string& folder, const std::string& file) {
    breadcrumbs.folder.Set(file.empty() ? "" : folder);
    breadcrumbs.file = Path().Add(file);
}

void QZHostBreadcrumbManager_Log(std::string_view line) {
    breadcrumbs.ring[breadcrumbs.logged++ % breadcrumbs.ring.size()] = FixedText<kBreadcrumbLength>().Add(line);
}

void QZHostBreadcrumbManager_DumpToFile() {
    if (breadcrumbs.file.View().empty() || !breadcrumbs.folder.IsInPlace()) {
        return;
    }
    const RawFile file(breadcrumbs.folder, breadcrumbs.file);
    const std::size_t end = breadcrumbs.logged;
    for (std::size_t i = end - std::min(end, breadcrumbsKept); i < end; ++i) {
        file.Write(breadcrumbs.ring[i % breadcrumbs.ring.size()].View());
        file.Write("\n");
    }
}

void QZHostBreadcrumbManager_SetMaxLogs(int count) {
    breadcrumbsKept = std::min<std::size_t>(std::max(count, 0), breadcrumbs.ring.size());
}

void QZHostBreadcrumbManager_Clear() {
    breadcrumbs.logged = 0;
}

} // namespace Orvane::Crash::Native
