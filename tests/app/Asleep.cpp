// Loaded before the C library, it moves the calendar (CLOCK_REALTIME) and the clock that counts a sleep
// (CLOCK_BOOTTIME) on by the seconds that the file named by MATCH3_ASLEEP holds, and leaves CLOCK_MONOTONIC alone, as
// a machine that sleeps does: `LD_PRELOAD=libasleep.so MATCH3_ASLEEP=asleep match3 ...`, then `echo 28800 >asleep`
// for 8 hours asleep. A second number moves CLOCK_BOOTTIME apart from the calendar. The file is read again at most
// every 50 ms of the steady clock.
#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

using ClockGetTime = int (*)(clockid_t, timespec*);

ClockGetTime g_next = nullptr;
const char* g_file = nullptr;
std::atomic<long long> g_calendar{0}, g_lived{0}, g_lastLook{-1};

void Find() {
    g_next = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    g_file = std::getenv("MATCH3_ASLEEP");
}

__attribute__((constructor)) void FindOnLoad() {
    Find();
}

void Look() {
    if (g_file == nullptr) {
        return;
    }
    timespec steady{};
    g_next(CLOCK_MONOTONIC, &steady);
    const long long now = static_cast<long long>(steady.tv_sec) * 1000 + steady.tv_nsec / 1'000'000;
    if (now - g_lastLook.load() < 50 && g_lastLook.load() >= 0) {
        return;
    }
    g_lastLook = now;
    if (FILE* file = std::fopen(g_file, "r")) {
        long long calendar = 0, lived = 0;
        const int read = std::fscanf(file, "%lld %lld", &calendar, &lived);
        if (read >= 1) {
            g_calendar = calendar;
            g_lived = read == 2 ? lived : calendar;
        }
        std::fclose(file);
    }
}

} // namespace

// Seen by the dynamic linker even in a build that hides its symbols by default.
extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t clock, timespec* time) {
    if (g_next == nullptr) {
        // Another library's constructor may ask for the time before this library's.
        Find();
    }
    const int result = g_next(clock, time);
    if (result != 0) {
        return result;
    }
    if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
        Look();
        time->tv_sec += g_calendar.load();
    } else if (clock == CLOCK_BOOTTIME) {
        Look();
        time->tv_sec += g_lived.load();
    }
    return result;
}
