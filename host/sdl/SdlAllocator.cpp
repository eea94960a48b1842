#include "host/sdl/SdlAllocator.h"

#include "host/platform/MemoryReserve.h"

#include <SDL.h>

#include <cstddef>
#include <mutex>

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

void* SDLCALL Malloc(std::size_t size) {
    void* memory = g_underneath.malloc(size);
    if (memory == nullptr && GiveBackMemoryReserve(size)) {
        memory = g_underneath.malloc(size);
    }
    return memory;
}

void* SDLCALL Calloc(std::size_t count, std::size_t size) {
    void* memory = g_underneath.calloc(count, size);
    std::size_t bytes = 0;
    if (memory == nullptr && !__builtin_mul_overflow(count, size, &bytes) && GiveBackMemoryReserve(bytes)) {
        memory = g_underneath.calloc(count, size);
    }
    return memory;
}

void* SDLCALL Realloc(void* old, std::size_t size) {
    // A size of 0 frees the block and gives nothing back, which is no failure; a failure leaves the old block.
    void* memory = g_underneath.realloc(old, size);
    if (memory == nullptr && GiveBackMemoryReserve(size)) {
        memory = g_underneath.realloc(old, size);
    }
    return memory;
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

} // namespace Host::Sdl
