// Loaded before the C library, it holds every fsync for as long as the file named by MATCH3_HOLD_SYNCS exists, as a
// disk that has stalled would, so that a test can act while a save is on its way and then let the disk go on:
// `LD_PRELOAD=libheld_syncs.so MATCH3_HOLD_SYNCS=held match3 ...`. A sync is held for a minute at most.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

void WaitWhileHeld() {
    static const char* const hold = std::getenv("MATCH3_HOLD_SYNCS");
    if (hold == nullptr) {
        return;
    }
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 1min;
    while (access(hold, F_OK) == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

// Seen by the dynamic linker even in a build that hides its symbols by default.
extern "C" __attribute__((visibility("default"))) int fsync(int handle) {
    static auto* const next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    WaitWhileHeld();
    return next(handle);
}
