#include "host/sdl/SdlAllocator.h"

#include "host/platform/MemoryReserve.h"

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>

namespace Host::Sdl {
namespace {

struct Allocator {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};

// Set once, before SDL calls the functions below, and never changed.
Allocator g_underneath;

thread_local std::atomic<ThreadState>* t_waitsWhenMemoryRunsOut = nullptr;

/// The allocation, over the reserve; on a thread that waits when memory runs out, one that failed even with a piece
/// given back does not return. Any other null returns to its caller, whatever another allocation told before.
template <class Allocate>
void* Allocated(std::size_t size, Allocate allocate) {
    return AllocatedOverTheReserve(size, allocate, [] {
        if (t_waitsWhenMemoryRunsOut != nullptr) {
            t_waitsWhenMemoryRunsOut->store(ThreadState::Waiting);
            t_waitsWhenMemoryRunsOut->notify_all();
            for (;;) {
                std::this_thread::sleep_for(std::chrono::hours(1));
            }
        }
    });
}

void* SDLCALL Malloc(std::size_t size) {
    return Allocated(size, [&] { return g_underneath.malloc(size); });
}

void* SDLCALL Calloc(std::size_t count, std::size_t size) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        return nullptr;
    }
    return Allocated(bytes, [&] { return g_underneath.calloc(count, size); });
}

void* SDLCALL Realloc(void* old, std::size_t size) {
    // A size of 0 frees the block and gives nothing back, which is no failure; a failure leaves the old block.
    return Allocated(size, [&] { return g_underneath.realloc(old, size); });
}

void SDLCALL Free(void* memory) {
    g_underneath.free(memory);
}

} // namespace

void KeepSdlOnTheMemoryReserve() {
    static std::once_flag once;
    std::call_once(once, [] {
        HoldMemoryReserve();
        SDL_GetMemoryFunctions(&g_underneath.malloc, &g_underneath.calloc, &g_underneath.realloc, &g_underneath.free);
        SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, &Free);
    });
}

void WaitWhenMemoryRunsOut(std::atomic<ThreadState>& state) {
    t_waitsWhenMemoryRunsOut = &state;
}

} // namespace Host::Sdl
