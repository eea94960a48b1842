// Loaded before the C library, it holds every fsync for as long as the file named by MATCH3_HOLD_SYNCS exists, as a
// disk that has stalled would, so that a test can act while a save is on its way and then let the disk go on:
// `LD_PRELOAD=libheld_syncs.so MATCH3_HOLD_SYNCS=held match3 ...`. A sync is held for a minute at most. With
// MATCH3_SYNC_MILLISECONDS, every sync takes that long as well, as on a slow disk such as a network's.
//
// The game's crash handler syncs from a signal handler, so a sync calls only what is safe there: what it needs is
// found as the library is loaded, before `main`, and the wait asks only for the file, the clock and a sleep. Nor does
// it change `errno` for the code that the signal interrupted, or for the caller, which hears only the sync's own.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

using Sync = int (*)(int);

Sync g_next = nullptr;
const char* g_hold = nullptr;
long g_milliseconds = 0;

void Find() {
    g_hold = std::getenv("MATCH3_HOLD_SYNCS");
    if (const char* milliseconds = std::getenv("MATCH3_SYNC_MILLISECONDS")) {
        g_milliseconds = std::strtol(milliseconds, nullptr, 10);
    }
    g_next = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
}

__attribute__((constructor)) void FindOnLoad() {
    Find();
}

long long Milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void TakeLong() {
    timespec left{g_milliseconds / 1000, g_milliseconds % 1000 * 1'000'000};
    while (g_milliseconds > 0 && nanosleep(&left, &left) != 0) {
    }
}

void WaitWhileHeld() {
    if (g_hold == nullptr) {
        return;
    }
    const long long giveUp = Milliseconds() + 60'000;
    while (access(g_hold, F_OK) == 0 && Milliseconds() < giveUp) {
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
}

} // namespace

// Seen by the dynamic linker even in a build that hides its symbols by default.
extern "C" __attribute__((visibility("default"))) int fsync(int handle) {
    if (g_next == nullptr) {
        // Another library's constructor that syncs may run before this library's.
        Find();
    }
    const int error = errno;
    TakeLong();
    WaitWhileHeld();
    errno = error;
    return g_next(handle);
}
