#pragma once

#include <cstddef>

namespace Host {

/// Some of the libraries that the game runs on do not check every allocation that they make: they write to a block
/// that they asked for without looking whether it came. Their allocators are put over the system's, and through this
/// a failure of one of at most two megabytes gives back a piece of a reserve, held since the first of them was put in
/// place, so that trying again gets the memory. The frame then takes the piece back (`KeepMemoryReserve`), or tries
/// again at a later frame where it cannot; the game plays on with the pieces it has. Only memory that could not be had
/// even with a piece given back (`TellLackedMemory`) ends the game.

/// Holds the reserve, once for the process; before an allocator is put over a library's.
void HoldMemoryReserve();

/// For such an allocator, after a failure of that size: whether to try it once more, a piece of the reserve given
/// back. A larger one is left to its caller, since those are buffers sized from what is read, which the libraries
/// check. On any thread, and allocates nothing.
[[nodiscard]] bool GiveBackMemoryReserve(std::size_t size);

/// For a library that tells no failed allocation as such: gives a piece of the reserve back, so that a call that failed
/// may be tried once more. False when there is none to give, as before `HoldMemoryReserve` or once all has been given.
[[nodiscard]] bool ReleaseMemoryReserve();

/// Whether no piece of the reserve has been given back since it was last whole.
[[nodiscard]] bool MemoryReserveWhole();

/// For memory that could not be had even with the reserve given back: the game ends after this frame, whatever the
/// reserve. On any thread, and allocates nothing.
void TellLackedMemory();
/// Whether `TellLackedMemory` has been called.
[[nodiscard]] bool LackedMemory();

/// On the frame's thread: takes back what it can of what was given of the reserve, the rest at a later call. False
/// when `LackedMemory` says memory is wanting; the game then ends.
[[nodiscard]] bool KeepMemoryReserve();

/// For such an allocator: the block that `allocate` gives, asked for once more with a piece of the reserve given back
/// when it did not come. Memory that could not be had even so is told (`TellLackedMemory`), `lacked` is called, and
/// null returned; any other null, as a block resized to nothing or one too large for a piece, returns as it is.
template <class Allocate, class Lacked>
[[nodiscard]] void* AllocatedOverTheReserve(std::size_t size, Allocate allocate, Lacked lacked) {
    void* memory = allocate();
    if (memory != nullptr || !GiveBackMemoryReserve(size)) {
        return memory;
    }
    memory = allocate();
    if (memory == nullptr) {
        TellLackedMemory();
        lacked();
    }
    return memory;
}

template <class Allocate>
[[nodiscard]] void* AllocatedOverTheReserve(std::size_t size, Allocate allocate) {
    return AllocatedOverTheReserve(size, allocate, [] {});
}

} // namespace Host
