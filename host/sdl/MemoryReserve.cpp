#include "host/sdl/MemoryReserve.h"

#include <SDL.h>
#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <mutex>

namespace Host::Sdl {
namespace {

/// Well above the largest block that a library asks for unchecked: SDL's copy of the largest picture file, a few
/// hundred kilobytes. The mapping reserves addresses, not memory, so it costs the process nothing until it is needed;
/// it counts only against a limit on the address space, which is where it helps.
constexpr std::size_t kReserveBytes = std::size_t{4} << 20;

struct Allocator {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};

// Set once, before SDL calls the functions below, and never changed.
Allocator g_underneath;
std::atomic<void*> g_reserve{nullptr};
std::atomic<bool> g_lacked{false};

/// Whether a failed allocation of that size is one of want of memory, for which the reserve is given back. A larger
/// one is left to its caller: those are pixels and buffers sized from the content, which SDL checks.
bool GaveBackTheReserve(std::size_t size) {
    if (size == 0 || size > kReserveBytes) {
        return false;
    }
    g_lacked.store(true);
    if (void* reserve = g_reserve.exchange(nullptr)) {
        munmap(reserve, kReserveBytes);
    }
    return true;
}

void* SDLCALL Malloc(std::size_t size) {
    void* memory = g_underneath.malloc(size);
    if (memory == nullptr && GaveBackTheReserve(size)) {
        memory = g_underneath.malloc(size);
    }
    return memory;
}

void* SDLCALL Calloc(std::size_t count, std::size_t size) {
    void* memory = g_underneath.calloc(count, size);
    std::size_t bytes = 0;
    if (memory == nullptr && !__builtin_mul_overflow(count, size, &bytes) && GaveBackTheReserve(bytes)) {
        memory = g_underneath.calloc(count, size);
    }
    return memory;
}

void* SDLCALL Realloc(void* old, std::size_t size) {
    // A size of 0 frees the block and gives nothing back, which is no failure.
    void* memory = g_underneath.realloc(old, size);
    if (memory == nullptr && GaveBackTheReserve(size)) {
        memory = g_underneath.realloc(old, size);
    }
    return memory;
}

void SDLCALL Free(void* memory) {
    g_underneath.free(memory);
}

} // namespace

void KeepAReserveForSdl() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_GetMemoryFunctions(&g_underneath.malloc, &g_underneath.calloc, &g_underneath.realloc, &g_underneath.free);
        void* reserve = mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // With not even that to be had, a failure is still told, and its caller gets what the system gives then.
        g_reserve.store(reserve == MAP_FAILED ? nullptr : reserve);
        SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, &Free);
    });
}

bool LackedMemory() {
    return g_lacked.load();
}

} // namespace Host::Sdl
