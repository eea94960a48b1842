// Loaded into the game, it makes the disk slow and tells when things happened:
// `LD_PRELOAD=libframe_clock.so MATCH3_FRAME_LOG=frames.log MATCH3_FSYNC_MS=200 match3 ...`.
//
// With MATCH3_FSYNC_MS, every fsync and fdatasync waits that many milliseconds before it syncs, as on a slow disk, a
// USB stick or a network home folder. With MATCH3_FRAME_LOG, it appends a line to that file, in nanoseconds of the
// steady clock, which other processes on the machine read alike:
//
//   F <time>                    a frame: an SDL_PollEvent that found no event left
//   P <time>                    a frame shown: an SDL_RenderPresent
//   w <time> / W <time>         an SDL_WaitEventTimeout begun and ended: the game waits for an event or its next frame
//   S <begun> <ended> <file>    an fsync or fdatasync, with the path of what it synced
//   L <time> <scene>            a scene's file opened, which the game does at every load of it
//   B <time> / E <time>         the library loaded as the program starts, and unloaded as it exits
//
// Each line is one write(), so that a line is whole even when the game is killed, and lines from several threads do
// not mix.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int g_log = -1;
long g_fsyncMilliseconds = 0;

long long Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void WriteLine(const char* line, int length) {
    if (g_log >= 0 && length > 0) {
        const int saved = errno;
        static_cast<void>(write(g_log, line, static_cast<size_t>(length)));
        errno = saved;
    }
}

void Mark(char kind) {
    char line[64];
    WriteLine(line, std::snprintf(line, sizeof line, "%c %lld\n", kind, Now()));
}

__attribute__((constructor)) void Begin() {
    if (const char* milliseconds = std::getenv("MATCH3_FSYNC_MS")) {
        g_fsyncMilliseconds = std::strtol(milliseconds, nullptr, 10);
    }
    if (const char* path = std::getenv("MATCH3_FRAME_LOG"); path != nullptr && *path != '\0') {
        g_log = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    Mark('B');
}

__attribute__((destructor)) void End() {
    Mark('E');
}

void Sleep(long milliseconds) {
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1'000'000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

template <typename Function>
Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

int Synced(int handle, int (*sync)(int)) {
    const long long begun = Now();
    if (g_fsyncMilliseconds > 0) {
        Sleep(g_fsyncMilliseconds);
    }
    const int result = sync(handle);
    const int saved = errno;
    if (g_log >= 0) {
        char link[64];
        char path[512];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
        const ssize_t length = readlink(link, path, sizeof path - 1);
        path[length > 0 ? length : 0] = '\0';
        char line[640];
        WriteLine(line, std::snprintf(line, sizeof line, "S %lld %lld %s\n", begun, Now(), path));
    }
    errno = saved;
    return result;
}

/// The name of the scene when the path is a scene's file, such as `.../Scenes/MainScene.json`.
void MarkScene(const char* path) {
    if (g_log < 0 || path == nullptr) {
        return;
    }
    const char* folder = std::strstr(path, "/Scenes/");
    if (folder == nullptr) {
        return;
    }
    const char* name = folder + std::strlen("/Scenes/");
    const size_t length = std::strlen(name);
    if (length <= 5 || std::strcmp(name + length - 5, ".json") != 0 || std::strchr(name, '/') != nullptr) {
        return;
    }
    char line[256];
    WriteLine(line, std::snprintf(line, sizeof line, "L %lld %.*s\n", Now(), static_cast<int>(length - 5), name));
}

mode_t ModeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

// Seen by the dynamic linker even in a build that hides its symbols by default.
#define MATCH3_SHOWN extern "C" __attribute__((visibility("default")))

MATCH3_SHOWN int fsync(int handle) {
    static auto* const next = Next<int(int)>("fsync");
    return Synced(handle, next);
}

MATCH3_SHOWN int fdatasync(int handle) {
    static auto* const next = Next<int(int)>("fdatasync");
    return Synced(handle, next);
}

MATCH3_SHOWN int SDL_PollEvent(void* event) {
    static auto* const next = Next<int(void*)>("SDL_PollEvent");
    const int found = next(event);
    if (found == 0) {
        Mark('F');
    }
    return found;
}

MATCH3_SHOWN int SDL_WaitEventTimeout(void* event, int timeout) {
    static auto* const next = Next<int(void*, int)>("SDL_WaitEventTimeout");
    Mark('w');
    const int found = next(event, timeout);
    Mark('W');
    return found;
}

MATCH3_SHOWN void SDL_RenderPresent(void* renderer) {
    static auto* const next = Next<void(void*)>("SDL_RenderPresent");
    next(renderer);
    Mark('P');
}

MATCH3_SHOWN int open(const char* path, int flags, ...) {
    static auto* const next = Next<int(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    MarkScene(path);
    return next(path, flags, mode);
}

MATCH3_SHOWN int open64(const char* path, int flags, ...) {
    static auto* const next = Next<int(const char*, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    MarkScene(path);
    return next(path, flags, mode);
}

MATCH3_SHOWN int openat(int folder, const char* path, int flags, ...) {
    static auto* const next = Next<int(int, const char*, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    MarkScene(path);
    return next(folder, path, flags, mode);
}
