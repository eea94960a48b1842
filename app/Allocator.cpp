// The process's malloc, calloc and realloc: the system's, over the memory reserve. What the window puts over SDL's
// allocator covers SDL and the libraries built on it; Xlib, fontconfig, the sound decoders and the GL driver allocate
// here, and they too write to a block that they asked for without looking whether it came (Xlib's locale, as the
// window opens, the first to meet a limit on the address space). Defined in the program, these are the ones that
// every library of the process calls; free and the aligned allocations stay the system's, whose blocks these are. Not
// in a build with a sanitizer, whose own allocator takes the system's place.

#include "host/Console.h"
#include "host/platform/MemoryReserve.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" {

// The system's allocator, under the names that glibc gives it for one that stands in front.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);

// Seen by the libraries whatever the program's visibility.
[[gnu::visibility("default")]] void* malloc(std::size_t size) noexcept {
    return Host::AllocatedOverTheReserve(size, [&] { return __libc_malloc(size); });
}

[[gnu::visibility("default")]] void* calloc(std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = SIZE_MAX;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        // Larger than any piece, so it is not tried again; the system tells the overflow.
        bytes = SIZE_MAX;
    }
    return Host::AllocatedOverTheReserve(bytes, [&] { return __libc_calloc(count, size); });
}

// A size of 0 frees the block and gives nothing back, which is no failure; a failure leaves the old block.
[[gnu::visibility("default")]] void* realloc(void* old, std::size_t size) noexcept {
    return Host::AllocatedOverTheReserve(size, [&] { return __libc_realloc(old, size); });
}

} // extern "C"

namespace {

// Some libraries allocate unchecked in their own constructors, as GLib does, and those run before any of the program's:
// the loader calls this first, from the program alone, so that they too find the reserve held. A limit that leaves no
// room for it once the libraries are mapped leaves none for their constructors, nor for the program's: the start ends
// here with the memory line, written as it is, since nothing of the program has been made yet.
void HoldTheReserveFirst(int /*count*/, char** /*arguments*/, char** /*environment*/) {
    Host::HoldMemoryReserve();
    if (!Host::MemoryReserveWhole()) {
        for (const std::string_view piece :
             {std::string_view("match3: "), std::string_view(Host::kOutOfMemoryLine), std::string_view("\n")}) {
            static_cast<void>(write(STDERR_FILENO, piece.data(), piece.size()));
        }
        _exit(1);
    }
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const kHoldTheReserveFirst)(int, char**,
                                                                                 char**) = &HoldTheReserveFirst;

} // namespace
