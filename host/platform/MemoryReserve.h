#pragma once

#include <cstddef>

namespace Host {

/// Some of the libraries that the game runs on do not check every allocation that they make: they write to a block
/// that they asked for without looking whether it came. Their allocators are put over the system's, and through this
/// a failure of one of at most two megabytes gives back a piece of a reserve, held since the first of them was put in
/// place, so that trying again gets the memory; the game then ends after that frame for want of memory
/// (`LackedMemory`).

/// Holds the reserve, once for the process; before an allocator is put over a library's.
void HoldMemoryReserve();

/// For such an allocator, after a failure of that size: whether to try it once more, the reserve given back. A larger
/// one is left to its caller, since those are buffers sized from what is read, which the libraries check. On any
/// thread, and allocates nothing.
[[nodiscard]] bool GiveBackMemoryReserve(std::size_t size);

/// For a library that tells no failed allocation as such: gives a piece of the reserve back, so that a call that failed
/// may be tried once more. False when there is none to give, as before `HoldMemoryReserve` or once all has been given.
/// A caller whose call then succeeds tells the want of memory (`TellLackedMemory`).
[[nodiscard]] bool ReleaseMemoryReserve();
/// Ends the game after this frame for want of memory. On any thread, and allocates nothing.
void TellLackedMemory();

/// Whether such an allocation has failed, on any thread.
[[nodiscard]] bool LackedMemory();

} // namespace Host
